/*
 * Writes a column's definition through SQLText, using the dialect that SQLiteTableParts supplies.
 */
#include "SQLiteColumn.h"

#include "PMTableBase.h"
#include "SQLText.h"
#include "SQLiteTableParts.h"

SQLiteColumn::SQLiteColumn(PMTableBase* table) : PMColumn(table) {}

SQLiteColumn::~SQLiteColumn() = default;

QString SQLiteColumn::getSQLCreate(bool)
{
    return SQLText::columnDefinition(this, SQLiteTableParts::dialect());
}
