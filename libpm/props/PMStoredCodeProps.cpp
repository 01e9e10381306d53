#include "PMStoredCode.h"

#include "PMPropStandIn.h"

// The property dialog of procedures, functions and triggers.

QWidget* PMStoredCode::getPropertiesWidget(QWidget* parent)
{
    return new PMPropStandIn(QString::fromLatin1(getKind().noun) + QStringLiteral(" (") + getName() + QLatin1Char(')'),
                             parent);
}
