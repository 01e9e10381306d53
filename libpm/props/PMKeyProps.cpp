/*
 * Builds a placeholder dialog titled with the key's name.
 */
#include "PMKey.h"

#include "PMPropStandIn.h"

QWidget* PMKey::getPropertiesWidget(QWidget* parent)
{
    return new PMPropStandIn(QStringLiteral("Key (") + getName() + QLatin1Char(')'), parent);
}
