/*
 * Forwards the SQLite-specific work of a normal table to SQLiteTableParts, which the derived table
 * uses too, and its SQL to SQLText with the shared dialect. Loading the primary keys is the
 * exception, because it extends the base's own step. The forScript flag and the unused catalogue
 * arguments are ignored.
 */
#include "SQLiteTable.h"

#include "PMModel.h"
#include "SQLiteTableParts.h"
#include "SQLText.h"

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

QString SQLiteTable::getSQLCreate(bool)
{
    return SQLText::createTable(this, SQLiteTableParts::dialect());
}

QString SQLiteTable::getSQLDrop(bool)
{
    return SQLText::dropTable(this, SQLiteTableParts::dialect());
}

void SQLiteTable::setCatalogueDataType(PMColumn* column, QString const& typeName, QString const&, QString const&)
{
    SQLiteTableParts::setCatalogueDataType(this, column, typeName);
}

bool SQLiteTable::doLoadIndexs(QTODBCConnection* connection, QString const&, QString const&, QString const& table)
{
    return SQLiteTableParts::doLoadIndexs(this, connection, table);
}

bool SQLiteTable::doLoadPrimaryKeys(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                                    QString const& table)
{
    // The && keeps the order: the UNIQUE constraints are queried after the base has succeeded, and
    // not at all when it fails.
    return PMTableNormal::doLoadPrimaryKeys(connection, catalogue, schema, table) &&
           SQLiteTableParts::doLoadUniqueKeys(this, connection, table);
}
