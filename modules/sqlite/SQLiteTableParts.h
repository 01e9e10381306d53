#pragma once

namespace SQLText {
struct Dialect;
}

class PMColumn;
class PMIndex;
class PMTableBase;
class QString;
class QTODBCConnection;

// The column and index factories that both SQLite table kinds share.
namespace SQLiteTableParts {

// A new column of table, listed under the table's column folder.
PMColumn* getNewColumn(PMTableBase* table);
// A new index of table, listed under the table's index folder.
PMIndex* getNewIndex(PMTableBase* table);
// The column's type from the declared type that the driver reports
// verbatim ("NUMERIC(10,2)"): the name and its arguments; the driver's
// sizes and digits are not used.
void setCatalogueDataType(PMTableBase* table, PMColumn* column, QString const& typeName);
// The indexes made by CREATE INDEX, with their columns in key order and each
// column's real order (ASC or DESC), from pragma_index_list and
// pragma_index_xinfo. Indexes that back a PRIMARY KEY or UNIQUE constraint
// are left out. False when the query fails.
bool doLoadIndexs(PMTableBase* table, QTODBCConnection* connection, QString const& tableName);
// The UNIQUE constraints as unique keys, named after the table and their
// columns ("t_a_b_key": SQLite keeps no constraint names). False when the
// query fails.
bool doLoadUniqueKeys(PMTableBase* table, QTODBCConnection* connection, QString const& tableName);
// Domains flattened into their columns, foreign keys inside the table.
SQLText::Dialect const& dialect();

} // namespace SQLiteTableParts
