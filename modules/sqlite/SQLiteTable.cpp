#include "SQLiteTable.h"

#include "PMModel.h"
#include "SQLiteTableParts.h"

SQLiteTable::SQLiteTable(QPoint const& point, PMModel* model) : PMTableNormal(point, model, nullptr) {}

SQLiteTable::~SQLiteTable() = default;

PMColumn* SQLiteTable::getNewColumn()
{
    return SQLiteTableParts::getNewColumn(this);
}

PMIndex* SQLiteTable::getNewIndex()
{
    return SQLiteTableParts::getNewIndex(this);
}
