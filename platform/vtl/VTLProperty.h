#pragma once

#include "PMVTLExport.h"

#include <QString>
#include <QStringList>

// A named value edited in a property sheet. Validation rules are properties of
// type PropertyChoice named by the rule text, whose value is the severity.
class PMVTL_EXPORT VTLProperty {
public:
    enum PropertyType { PropertyText = 0, PropertyBool = 1, PropertyChoice = 2 };

    VTLProperty(PropertyType type, QString const& name);

    PropertyType getType() const { return type; }
    QString const& getName() const { return name; }
    QString const& getValue() const { return value; }
    void setValue(QString const& newValue) { value = newValue; }

    // The values a choice offers.
    QStringList const& getChoices() const { return choices; }
    void setChoices(QStringList const& list) { choices = list; }

private:
    PropertyType type;
    QString name;
    QString value;
    QStringList choices;
};
