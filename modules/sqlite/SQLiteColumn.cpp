#include "SQLiteColumn.h"

#include "PMTableBase.h"

SQLiteColumn::SQLiteColumn(PMTableBase* table) : PMColumn(table) {}

SQLiteColumn::~SQLiteColumn() = default;
