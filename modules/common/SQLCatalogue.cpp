/*
 * Runs catalogue queries with bound parameters and turns their rows into names, text rows, unique
 * keys and column types. The three query functions share one path: execute prepares, binds and
 * runs, then the caller fetches from a statement that lives as long as the call. The rest needs no
 * connection: splitDeclaredType takes a type text apart, and setColumnType puts a name and its
 * arguments onto a column.
 */
#include "SQLCatalogue.h"

#include "PMColumn.h"
#include "PMDataType.h"
#include "PMKey.h"
#include "PMModel.h"
#include "PMTableBase.h"
#include "QTODBCStatement.h"

namespace SQLCatalogue {

namespace {

bool execute(QTODBCStatement& statement, QString const& sql, QStringList const& parameters)
{
    if (!QTODBCStatement::isSuccess(statement.doPrepare(sql)))
        return false;
    // ODBC counts parameters from 1, the list from 0.
    for (qsizetype i = 0; i < parameters.size(); ++i)
        statement.doBindText(int(i) + 1, parameters.at(i));
    return QTODBCStatement::isSuccess(statement.doExecute());
}

} // namespace

QStringList getNames(QTODBCConnection* connection, QString const& sql, QStringList const& parameters, int columns)
{
    QStringList names;
    if (!connection)
        return names;
    QTODBCStatement statement(connection);
    if (!execute(statement, sql, parameters))
        return names;
    // Names read before a fetch fails are still returned; getRows is the one that reports such a
    // failure.
    while (QTODBCStatement::isSuccess(statement.doFetch())) {
        QString const last = statement.getText(columns);
        if (last.isEmpty())
            continue;
        QStringList parts;
        // With columns = 2, the row (sales, orders) gives sales.orders, and an empty first column
        // gives orders without a leading dot.
        for (int column = 1; column < columns; ++column) {
            QString const part = statement.getText(column);
            if (!part.isEmpty())
                parts << part;
        }
        parts << last;
        names << parts.join(QLatin1Char('.'));
    }
    return names;
}

bool getRows(QTODBCConnection* connection, QString const& sql, QStringList const& parameters,
             QList<QStringList>* rows)
{
    if (!connection)
        return false;
    QTODBCStatement statement(connection);
    if (!execute(statement, sql, parameters))
        return false;
    // Outlives the loop, because the last code tells the end of the rows from a failed fetch.
    short code;
    while (QTODBCStatement::isSuccess(code = statement.doFetch())) {
        QStringList row;
        for (int column = 1; column <= statement.getColumnCount(); ++column)
            row << statement.getText(column);
        rows->append(row);
    }
    return code == QTODBCStatement::NoData;
}

void doLoadUniqueKeys(PMTableBase* table, QList<QStringList> const& rows)
{
    // Takes each run of equal names as one key: (k1,a), (k1,b), (k2,c) gives k1 on a, b and k2 on
    // c. The rows of a key must therefore be adjacent.
    for (qsizetype first = 0; first < rows.size();) {
        QString const name = rows.at(first).value(0);
        QStringList columns;
        qsizetype next = first;
        for (; next < rows.size() && rows.at(next).value(0) == name; ++next)
            columns << rows.at(next).value(1);
        if (PMKey* key = table->doLoadKey(name, columns))
            key->setUnique(true);
        first = next;
    }
}

QString getText(QTODBCConnection* connection, QString const& sql, QStringList const& parameters, bool* found)
{
    // Cleared before the first return, so it reads false for a missing connection, a failed query
    // and an empty result alike.
    if (found)
        *found = false;
    if (!connection)
        return QString();
    QTODBCStatement statement(connection);
    if (!execute(statement, sql, parameters) || !QTODBCStatement::isSuccess(statement.doFetch()))
        return QString();
    if (found)
        *found = true;
    return statement.getText(1);
}

void setColumnType(PMModel* model, PMColumn* column, QString const& typeName, QStringList const& arguments)
{
    if (!column)
        return;
    PMDataType const* record = model ? model->getDataType(typeName) : nullptr;
    if (!record || record->names.isEmpty()) {
        column->setDataType(arguments.isEmpty() ? typeName
                                                : typeName + QLatin1Char('(') + arguments.join(QLatin1Char(',')) +
                                                      QLatin1Char(')'));
        return;
    }
    qsizetype const open = record->syntax.indexOf(QLatin1Char('('));
    qsizetype const close = record->syntax.lastIndexOf(QLatin1Char(')'));
    // For a syntax ending in (p,s), the arguments 10 and 2 become precision 1 = 10 and scale = 2.
    // The shorter list ends the loop, and places without an argument keep what the column had.
    if (open >= 0 && close > open) {
        QStringList const letters = record->syntax.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        for (qsizetype i = 0; i < letters.size() && i < arguments.size(); ++i) {
            QString const letter = letters.at(i).trimmed();
            QString const value = arguments.at(i).trimmed();
            if (letter == QLatin1String("n"))
                column->setLength(value);
            else if (letter == QLatin1String("p"))
                column->setPrecision1(value);
            else if (letter == QLatin1String("q"))
                column->setPrecision2(value);
            else if (letter == QLatin1String("s"))
                column->setScale(value);
        }
    }
    // Set last, because the type's arguments are built from the values stored above.
    column->setDataType(record->names.first());
}

QString splitDeclaredType(QString const& declared, QStringList* arguments)
{
    QString const text = declared.trimmed();
    qsizetype const open = text.indexOf(QLatin1Char('('));
    qsizetype const close = text.lastIndexOf(QLatin1Char(')'));
    // Without parentheses the whole text is the name, and arguments is left untouched.
    if (open < 0 || close < open)
        return text.simplified();
    if (arguments)
        for (QString const& argument : text.mid(open + 1, close - open - 1).split(QLatin1Char(',')))
            if (!argument.trimmed().isEmpty())
                *arguments << argument.trimmed();
    // Words behind the parentheses belong to the name: timestamp(3) with time zone gives timestamp
    // with time zone and the argument 3.
    return (text.left(open) + QLatin1Char(' ') + text.mid(close + 1)).simplified();
}

} // namespace SQLCatalogue
