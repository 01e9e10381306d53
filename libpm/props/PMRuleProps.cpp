#include "PMRule.h"

#include "PMPropRule.h"

// The business rule's property dialog.

QWidget* PMRule::getPropertiesWidget(QWidget* parent)
{
    return new PMPropRule(this, parent);
}
