/*
 * Gives a derived table the same SQLite behaviour as a normal one by forwarding to the same
 * SQLiteTableParts functions and the same SQLText dialect. Columns, indexes, declared types and
 * SQL therefore change for both kinds when the shared code changes. Primary key loading is not
 * overridden here, so the base's way of doing it stays.
 */
#include "SQLiteTableDerived.h"

#include "PMModel.h"
#include "SQLiteTableParts.h"
#include "SQLText.h"

SQLiteTableDerived::SQLiteTableDerived(QPoint const& point, PMModel* model) : PMTableDerived(point, model, nullptr)
{
}

SQLiteTableDerived::~SQLiteTableDerived() = default;

PMColumn* SQLiteTableDerived::getNewColumn()
{
    return SQLiteTableParts::getNewColumn(this);
}

PMIndex* SQLiteTableDerived::getNewIndex()
{
    return SQLiteTableParts::getNewIndex(this);
}

QString SQLiteTableDerived::getSQLCreate(bool)
{
    return SQLText::createTable(this, SQLiteTableParts::dialect());
}

QString SQLiteTableDerived::getSQLDrop(bool)
{
    return SQLText::dropTable(this, SQLiteTableParts::dialect());
}

void SQLiteTableDerived::setCatalogueDataType(PMColumn* column, QString const& typeName, QString const&, QString const&)
{
    SQLiteTableParts::setCatalogueDataType(this, column, typeName);
}

bool SQLiteTableDerived::doLoadIndexs(QTODBCConnection* connection, QString const&, QString const&, QString const& table)
{
    return SQLiteTableParts::doLoadIndexs(this, connection, table);
}
