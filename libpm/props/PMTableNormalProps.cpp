/*
 * Builds a placeholder dialog titled with the table's name.
 */
#include "PMTableNormal.h"

#include "PMPropStandIn.h"

// The table's property dialog.

QWidget* PMTableNormal::getPropertiesWidget(QWidget* parent)
{
    return new PMPropStandIn(QStringLiteral("Table (") + getName() + QLatin1Char(')'), parent);
}
