/*
 * Builds a placeholder dialog titled with the column's name and icon, and a blank checks page; the
 * parent, if given, owns each.
 */
#include "PMColumn.h"

#include "PMPropStandIn.h"

#include <QIcon>

// The column's property dialog and its checks page.

QWidget* PMColumn::getPropertiesWidget(QWidget* parent)
{
    PMPropStandIn* dialog = new PMPropStandIn(QStringLiteral("Column (") + getName() + QLatin1Char(')'), parent);
    dialog->setWindowIcon(QIcon(getIcon()));
    return dialog;
}

QWidget* PMColumn::getColumnCheckWidget(QWidget* parent)
{
    return PMPropStandIn::getPage(QStringLiteral("Checks"), parent);
}
