#include "SQLiteTableDerived.h"

#include "MVCContainer.h"
#include "PMIndex.h"
#include "PMModel.h"
#include "SQLiteColumn.h"

SQLiteTableDerived::SQLiteTableDerived(QPoint const& point, PMModel* model) : PMTableDerived(point, model, nullptr)
{
}

SQLiteTableDerived::~SQLiteTableDerived() = default;

PMColumn* SQLiteTableDerived::getNewColumn()
{
    SQLiteColumn* column = new SQLiteColumn(this);
    column->setListViewItem(getFolderColumns()->getListViewItem());
    return column;
}

PMIndex* SQLiteTableDerived::getNewIndex()
{
    PMIndex* index = new PMIndex(this);
    index->setListViewItem(getFolderIndexs()->getListViewItem());
    return index;
}
