#pragma once

#include "PMExport.h"

#include <QString>
#include <QStringList>

// One data type of a model's grammar. The syntax is the type as written in
// SQL with argument places in parentheses: n length, p precision 1,
// q precision 2, s scale ("NUMERIC(p,s)", "VARCHAR(n)").
class PM_EXPORT PMDataType {
public:
    QStringList names;        // the name, then the alias when hasTwoNames
    QString syntax;
    QString description;
    bool hasTwoNames = false;
};
