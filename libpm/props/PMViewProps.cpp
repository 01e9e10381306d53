/*
 * Builds a placeholder dialog titled with the view's name.
 */
#include "PMView.h"

#include "PMPropStandIn.h"

// The view's property dialog.

QWidget* PMView::getPropertiesWidget(QWidget* parent)
{
    return new PMPropStandIn(QStringLiteral("View (") + getName() + QLatin1Char(')'), parent);
}
