/*
 * Fills a table's indexes and primary key from the ODBC catalogue, where a result row describes
 * one column and rows are gathered into one index or key. doLoadPrimaryKeys collects the column
 * names and hands them to doLoadKey, which links the key to the index of the same name and to the
 * table's columns. Those links are made only to objects that already exist, so columns and indexes
 * have to be loaded first.
 */
#include "PMTableBase.h"

#include "Diagnostics.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "QTODBCStatement.h"

#include <memory>

namespace {

char const* const sourceName = "PMTableBase";

// Ends a fetch loop: the rows ran out (true) or the fetch failed (false).
bool isEndOfRows(short code)
{
    // The loops stop at the first code that is not a success, so anything but NoData here means a
    // failed fetch.
    return code == QTODBCStatement::NoData;
}

} // namespace

// A new index starts when the name changes, which relies on the rows of one index arriving
// together, as ODBC orders them. Rows (ix_a, c1), (ix_a, c2), (ix_b, c1) give two indexes, the
// first with two columns.
bool PMTableBase::doLoadIndexs(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                               QString const& table)
{
    auto const statement = std::make_unique<QTODBCStatement>(connection);
    if (!QTODBCStatement::isSuccess(
            statement->doStatistics(catalogue, schema, table, QTODBCStatement::IndexAll, QTODBCStatement::Quick)))
        return false;
    PMIndex* index = nullptr;
    QString lastName;
    short rc;
    while (QTODBCStatement::isSuccess(rc = statement->doFetch())) {
        QString const indexName = statement->getText(6);
        if (!indexName.isEmpty() && indexName != lastName) {
            index = getNewIndex();
            lastName = indexName;
            if (index) {
                index->setName(indexName);
                bool null = true;
                short const nonUnique = statement->getShort(4, &null);
                // The catalogue column says non-unique, so 1 means duplicates are allowed and the
                // flag is inverted. A null leaves the new index's own setting.
                if (!null)
                    index->setUnique(nonUnique != 1);
            }
        }
        // Skips rows that come before the first named index, and the rows of an index that could
        // not be created.
        if (!index)
            continue;
        QString const columnName = statement->getText(9);
        QString order = statement->getText(10);
        if (order.startsWith(QLatin1Char('D')))
            order = QStringLiteral("DESC");
        else if (order.startsWith(QLatin1Char('A')))
            order = QStringLiteral("ASC");
        if (columnName.isEmpty())
            continue;
        if (PMIndexColumn* indexColumn = index->getNewIndexColumn()) {
            indexColumn->setName(columnName);
            indexColumn->setOrder(order);
        }
    }
    // A failed fetch is not the end of the rows: the indexes are incomplete.
    return isEndOfRows(rc);
}

bool PMTableBase::doLoadPrimaryKeys(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                                    QString const& table)
{
    auto const statement = std::make_unique<QTODBCStatement>(connection);
    if (!QTODBCStatement::isSuccess(statement->doPrimaryKeys(catalogue, schema, table)))
        return false;
    bool first = true;
    QString keyName;
    QStringList columns;
    short rc;
    while (QTODBCStatement::isSuccess(rc = statement->doFetch())) {
        if (first) {
            first = false;
            // The name is taken from the first row only. If the driver gives none, a table
            // "orders" gets the key "orders_pk".
            keyName = statement->getText(6);
            if (keyName.isEmpty())
                keyName = getName() + QStringLiteral("_pk");
        }
        columns << statement->getText(4);
    }
    // What was read stays, also after a failed fetch.
    if (!first)
        if (PMKey* key = doLoadKey(keyName, columns))
            key->setPrimary(true);
    // A failed fetch is not the end of the rows: the key is incomplete.
    return isEndOfRows(rc);
}

// Builds the key with one pair per name, in list order, filling only the child side. Returns null
// if no key could be created.
PMKey* PMTableBase::doLoadKey(QString const& name, QStringList const& columns)
{
    PMKey* key = getNewKey();
    if (!key)
        return nullptr;
    key->setName(name);
    // The table's own index of that name, by its name index.
    if (PMIndex* index = getIndex(name)) {
        // Links are entered on both sides, user and used; the column links below follow the same
        // rule.
        key->doUsesAdd(index);
        index->doUsedByAdd(key);
    }
    for (QString const& columnName : columns) {
        PMRefExpression* pair = key->getNewRefExpression();
        if (!pair)
            continue;
        pair->setChildColumn(columnName);
        if (PMColumn* column = getColumn(columnName)) {
            pair->doUsesAdd(column);
            column->doUsedByAdd(pair);
        } else {
            // The pair stays in the key with its column name, but without a link to a column.
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Could not find column %1 in table %2").arg(columnName, getName()));
        }
    }
    return key;
}
