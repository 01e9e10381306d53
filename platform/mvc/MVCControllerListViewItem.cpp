/*
 * Ties entries of a header-less tree widget to model objects. An item holds its object weakly,
 * fills column 0 from it on construction and on each doRefresh, and tells a still living object
 * when it is destroyed, so that the object can forget the item.
 */
#include "MVCControllerListViewItem.h"

#include "MVCModel.h"

#include <QIcon>

MVCControllerListView::MVCControllerListView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
}

MVCControllerListViewItem::MVCControllerListViewItem(MVCModel* object, MVCControllerListViewItem* parent)
    : QTreeWidgetItem(parent), pmodel(object)
{
    doRefresh();
}

MVCControllerListViewItem::MVCControllerListViewItem(MVCModel* object, MVCControllerListView* view)
    : QTreeWidgetItem(view), pmodel(object)
{
    doRefresh();
}

MVCControllerListViewItem::~MVCControllerListViewItem()
{
    if (pmodel)
        pmodel->doListViewItemDeleted(this);
}

MVCModel* MVCControllerListViewItem::getModel() const
{
    return pmodel.data();
}

void MVCControllerListViewItem::doRefresh()
{
    if (!pmodel)
        return;
    setText(0, pmodel->getListViewItemText());
    QPixmap icon = pmodel->getIcon();
    if (!icon.isNull())
        setIcon(0, QIcon(icon));
}
