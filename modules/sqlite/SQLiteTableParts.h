#pragma once

namespace SQLText {
struct Dialect;
}

class PMColumn;
class PMIndex;
class PMTableBase;

// The column and index factories that both SQLite table kinds share.
namespace SQLiteTableParts {

// A new column of table, listed under the table's column folder.
PMColumn* getNewColumn(PMTableBase* table);
// A new index of table, listed under the table's index folder.
PMIndex* getNewIndex(PMTableBase* table);
// Domains flattened into their columns, foreign keys inside the table.
SQLText::Dialect const& dialect();

} // namespace SQLiteTableParts
