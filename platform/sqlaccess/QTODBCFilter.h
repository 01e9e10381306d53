#pragma once

#include "PMSQLAccessExport.h"

#include <QString>

// A qualified catalogue name as the name readers write it: N, S.N, C.S.N or
// C..N (catalogue, schema and object name joined by points).
class PMSQLACCESS_EXPORT QTODBCFilter {
public:
    QTODBCFilter() = default;
    QTODBCFilter(QString const& text) : stringText(text) {}

    QString getText() const { return stringText; }

private:
    QString stringText;
};
