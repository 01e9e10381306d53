#include "PMTableBase.h"

#include "PMColumn.h"
#include "QTODBCStatement.h"

#include <memory>

// The index and primary-key loaders are with the keys (PMTableBaseCatalogueKeys.cpp).

namespace {

// Ends a fetch loop: the rows ran out (true) or the fetch failed (false).
bool isEndOfRows(short code)
{
    return code == QTODBCStatement::NoData;
}

} // namespace

bool PMTableBase::doLoad(QTODBCConnection* connection, QString const& name)
{
    QString catalogue, schemaPart, table;
    QTODBCStatement::getParsedFilter(QTODBCFilter(name), &catalogue, &schemaPart, &table);
    setName(schemaPart.isEmpty() ? table : schemaPart + QLatin1Char('.') + table);
    setDefaultSize();
    if (!doLoadColumns(connection, catalogue, schemaPart, table))
        return false;
    if (!doLoadIndexs(connection, catalogue, schemaPart, table))
        return false;
    if (!doLoadPrimaryKeys(connection, catalogue, schemaPart, table))
        return false;
    return doLoadCheckConstraints(connection, catalogue, schemaPart, table);
}

void PMTableBase::setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                                       QString const& digits)
{
    if (!size.isEmpty())
        column->setLength(size);
    if (!digits.isEmpty())
        column->setScale(digits);
    // Last, so that the type's arguments are built from length and scale.
    column->setDataType(typeName);
}

bool PMTableBase::doLoadColumns(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                                QString const& table)
{
    auto const statement = std::make_unique<QTODBCStatement>(connection);
    if (!QTODBCStatement::isSuccess(statement->doColumns(catalogue, schema, table, QString())))
        return false;
    short rc;
    while (QTODBCStatement::isSuccess(rc = statement->doFetch())) {
        PMColumn* column = getNewColumn();
        if (!column)
            continue;
        QString const columnName = statement->getText(4).trimmed();
        if (!columnName.isEmpty())
            column->setName(columnName);
        QString const typeName = statement->getText(6).trimmed();
        setCatalogueDataType(column, typeName, statement->getText(7).trimmed(), statement->getText(9).trimmed());
        bool null = true;
        short const nullable = statement->getShort(11, &null);
        if (!null)
            column->setMandatory(nullable != 1);
        QString const remarks = statement->getText(12).trimmed();
        if (!remarks.isEmpty())
            column->setComment(remarks);
    }
    // A failed fetch is not the end of the rows: the columns are incomplete.
    return isEndOfRows(rc);
}

bool PMTableBase::doLoadCheckConstraints(QTODBCConnection*, QString const&, QString const&, QString const&)
{
    return true;
}
