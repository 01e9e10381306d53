#include "SQLiteTable.h"

#include "MVCContainer.h"
#include "PMIndex.h"
#include "PMModel.h"
#include "SQLiteColumn.h"

SQLiteTable::SQLiteTable(QPoint const& point, PMModel* model) : PMTableNormal(point, model, nullptr) {}

SQLiteTable::~SQLiteTable() = default;

PMColumn* SQLiteTable::getNewColumn()
{
    SQLiteColumn* column = new SQLiteColumn(this);
    column->setListViewItem(getFolderColumns()->getListViewItem());
    return column;
}

PMIndex* SQLiteTable::getNewIndex()
{
    PMIndex* index = new PMIndex(this);
    index->setListViewItem(getFolderIndexs()->getListViewItem());
    return index;
}
