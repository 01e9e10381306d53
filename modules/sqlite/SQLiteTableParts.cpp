#include "SQLiteTableParts.h"

#include "MVCContainer.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "QTODBCStatement.h"
#include "SQLCatalogue.h"
#include "PMTableBase.h"
#include "SQLiteColumn.h"
#include "SQLText.h"

#include <QHash>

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

void setCatalogueDataType(PMTableBase* table, PMColumn* column, QString const& typeName)
{
    QStringList arguments;
    // For NUMERIC(10,2) the name and the arguments 10 and 2 part here, so the type is looked up by
    // its name alone.
    QString const name = SQLCatalogue::splitDeclaredType(typeName, &arguments);
    SQLCatalogue::setColumnType(table->getModel(), column, name, arguments);
}

bool doLoadIndexs(PMTableBase* table, QTODBCConnection* connection, QString const& tableName)
{
    QTODBCStatement statement(connection);
    // origin 'c': made by CREATE INDEX; key 1: a key column, not the row id.
    short code = statement.doPrepare(QStringLiteral(
        "SELECT il.name, il.\"unique\", ii.name, ii.\"desc\" FROM pragma_index_list(?) AS il, "
        "pragma_index_xinfo(il.name) AS ii WHERE il.origin = 'c' AND ii.key = 1 ORDER BY il.name, ii.seqno"));
    if (QTODBCStatement::isSuccess(code)) {
        // The table name is bound as a parameter, so quotes or spaces in it need no escaping.
        // Binding has to come between prepare and execute.
        statement.doBindText(1, tableName);
        code = statement.doExecute();
    }
    if (!QTODBCStatement::isSuccess(code))
        return false;
    PMIndex* index = nullptr;
    QString last;
    while (QTODBCStatement::isSuccess(code = statement.doFetch())) {
        QString const indexName = statement.getText(1);
        if (indexName.isEmpty())
            continue;
        // One row arrives per key column, and the ORDER BY keeps the rows of one index together. A
        // change of name therefore starts the next index; without that order one index would be
        // made several times.
        if (!index || indexName != last) {
            // Goes through the table's own factory, so the new index is also listed under the
            // table's folder.
            index = table->getNewIndex();
            last = indexName;
            index->setName(indexName);
            index->setUnique(statement.getText(2) == QLatin1String("1"));
        }
        // An expression has no column name.
        QString const columnName = statement.getText(3);
        if (columnName.isEmpty())
            continue;
        PMIndexColumn* column = index->getNewIndexColumn();
        column->setName(columnName);
        column->setOrder(statement.getText(4) == QLatin1String("1") ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    }
    // A failed fetch is not the end of the rows: the indexes are incomplete.
    return code == QTODBCStatement::NoData;
}

bool doLoadUniqueKeys(PMTableBase* table, QTODBCConnection* connection, QString const& tableName)
{
    // origin 'u': the index of a UNIQUE constraint.
    QList<QStringList> rows;
    bool const read = SQLCatalogue::getRows(
        connection,
        QStringLiteral("SELECT il.name, ii.name FROM pragma_index_list(?) AS il, pragma_index_xinfo(il.name) AS ii "
                       "WHERE il.origin = 'u' AND ii.key = 1 ORDER BY il.seq DESC, ii.seqno"),
        {tableName}, &rows);
    // Each constraint's index name becomes the name of its key.
    QHash<QString, QString> names;
    // First pass: collects the columns of each constraint, so rows for a and b under one index
    // name give "_a_b".
    for (QStringList const& row : std::as_const(rows))
        names[row.value(0)] += QLatin1Char('_') + row.value(1);
    // Second pass, because the full name is known only after the last column: table t with "_a_b"
    // becomes "t_a_b_key" in both rows. The equal names keep the rows of one key together.
    for (QStringList& row : rows)
        row[0] = table->getName() + names.value(row.value(0)) + QStringLiteral("_key");
    SQLCatalogue::doLoadUniqueKeys(table, rows);
    return read;
}

SQLText::Dialect const& dialect()
{
    // Built once, on the first call, and shared by reference afterwards. Fields not set here keep
    // the defaults of Dialect.
    static SQLText::Dialect const sqlite = [] {
        SQLText::Dialect d;
        d.foreignKeysInside = true;
        return d;
    }();
    return sqlite;
}

} // namespace SQLiteTableParts
