/*
 * Fills a three-column tree once, at construction, either from a given list or from what
 * getListUsedBy() returns for one object. Both constructors end in doFill(), which grows the rows
 * and listObjects side by side, so that getModel() can turn a row number back into its object.
 * Nothing here refreshes the rows afterwards.
 */
#include "MVCPropModelViewList.h"

#include <QTreeWidget>
#include <QVBoxLayout>

MVCPropModelViewList::MVCPropModelViewList(ModelList objects, QWidget* parent)
    : VTLPropWidget(parent), plistView(new QTreeWidget(this))
{
    doFill(objects);
}

MVCPropModelViewList::MVCPropModelViewList(MVCModel* object, QWidget* parent)
    : VTLPropWidget(parent), plistView(new QTreeWidget(this))
{
    doFill(object ? object->getListUsedBy() : ModelList());
}

MVCPropModelViewList::~MVCPropModelViewList() = default;

void MVCPropModelViewList::doFill(ModelList const& objects)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plistView);
    plistView->setColumnCount(3);
    plistView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Schema"), QStringLiteral("Class")});
    plistView->setRootIsDecorated(false);
    // Rows must stay in insertion order: getModel() uses the row number as an index into
    // listObjects.
    plistView->setSortingEnabled(false);
    plistView->setSelectionMode(QAbstractItemView::SingleSelection);
    QList<QTreeWidgetItem*> items;
    items.reserve(objects.size());
    for (MVCModel* object : objects) {
        if (!object)
            continue;
        QTreeWidgetItem* item = new QTreeWidgetItem(
            QStringList{object->getName(), object->getSchema(), QString::fromLatin1(object->metaObject()->className())});
        item->setIcon(0, object->getIcon());
        listObjects.append(object);
        items.append(item);
    }
    plistView->addTopLevelItems(items);
    // The widths are measured from the contents, so this comes after the rows are in.
    for (int column = 0; column < plistView->columnCount(); ++column)
        plistView->resizeColumnToContents(column);
}

MVCModel* MVCPropModelViewList::getModel(int row) const
{
    return row >= 0 && row < listObjects.size() ? listObjects.at(row).data() : nullptr;
}
