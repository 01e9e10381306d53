#include "SQLiteTableParts.h"

#include "MVCContainer.h"
#include "PMIndex.h"
#include "PMTableBase.h"
#include "SQLiteColumn.h"
#include "SQLText.h"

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

SQLText::Dialect const& dialect()
{
    static SQLText::Dialect const sqlite = [] {
        SQLText::Dialect d;
        d.foreignKeysInside = true;
        return d;
    }();
    return sqlite;
}

} // namespace SQLiteTableParts
