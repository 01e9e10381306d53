/*
 * Builds a placeholder dialog titled with the index's name and carrying its icon.
 */
#include "PMIndex.h"

#include "PMPropStandIn.h"

#include <QIcon>

// The index's property dialog.

QWidget* PMIndex::getPropertiesWidget(QWidget* parent)
{
    PMPropStandIn* dialog = new PMPropStandIn(QStringLiteral("Index (") + getName() + QLatin1Char(')'), parent);
    dialog->setWindowIcon(QIcon(getIcon()));
    return dialog;
}
