#include "PMTableBase.h"

#include "PMPropStandIn.h"

// The table's property dialog and its options page.

QWidget* PMTableBase::getPropertiesWidget(QWidget* parent)
{
    return new PMPropStandIn(QStringLiteral("Table (") + getName() + QLatin1Char(')'), parent);
}

QWidget* PMTableBase::getOptionsWidget(QWidget* parent)
{
    return PMPropStandIn::getPage(QStringLiteral("Options"), parent);
}
