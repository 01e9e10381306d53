#include "PMSequence.h"

#include "PMPropStandIn.h"

// The sequence's property dialog, titled with the model's word for sequences.

QWidget* PMSequence::getPropertiesWidget(QWidget* parent)
{
    return new PMPropStandIn(getNoun() + QStringLiteral(" (") + getName() + QLatin1Char(')'), parent);
}
