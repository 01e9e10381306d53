/*
 * Builds one row of the dependencies tree and, on request, refuses an object that is already above
 * it.
 */
#include "PMDependencyRow.h"

#include "MVCModel.h"

#include <QIcon>
#include <QTreeWidgetItem>

namespace PMDependencyRow {

QTreeWidgetItem* getDependencyRow(MVCModel* object, QTreeWidgetItem* parent, bool guard)
{
    QString const address = QString::asprintf("%ld", reinterpret_cast<long>(object));
    // The address stored in column 2 identifies the object, so two objects with equal names are
    // not mistaken for a cycle. The walk starts at parent itself.
    if (guard)
        for (QTreeWidgetItem* item = parent; item; item = item->parent())
            if (item->text(2) == address)
                return nullptr;
    QTreeWidgetItem* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    row->setText(0, object->getName());
    row->setText(1, object->getClassName());
    row->setText(2, address);
    row->setText(3, QString::number(object->getOID()));
    for (int column = 4; column < 8; ++column)
        row->setText(column, QString());
    row->setIcon(0, QIcon(object->getIcon()));
    return row;
}

} // namespace PMDependencyRow
