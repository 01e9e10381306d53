#include "SQLiteTableParts.h"

#include "MVCContainer.h"
#include "PMIndex.h"
#include "PMTableBase.h"
#include "SQLiteColumn.h"

namespace SQLiteTableParts {

PMColumn* getNewColumn(PMTableBase* table)
{
    SQLiteColumn* column = new SQLiteColumn(table);
    column->setListViewItem(table->getFolderColumns()->getListViewItem());
    return column;
}

PMIndex* getNewIndex(PMTableBase* table)
{
    PMIndex* index = new PMIndex(table);
    index->setListViewItem(table->getFolderIndexs()->getListViewItem());
    return index;
}

} // namespace SQLiteTableParts
