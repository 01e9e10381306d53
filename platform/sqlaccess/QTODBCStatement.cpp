/*
 * Runs ODBC catalogue calls and prepared SQL on one statement handle and buffers the current row
 * as text. A catalogue call or doExecute closes the previous cursor and hands its return code to
 * doResult, which notes the column count and the names the rows must hold. doFetch then reads row
 * after row through doReadRow until one matches, and getText and getShort answer from that buffer
 * without going back to the driver. Own SQL runs in the order doPrepare, doBindText, doExecute,
 * doFetch, since doPrepare drops earlier parameters.
 */
#include "QTODBCStatement.h"
#include "QTODBCConnection.h"
#include "QTODBCDiagnostics.h"

#include <sqlext.h>

#include <algorithm>
#include <vector>

namespace {

// An argument for a catalogue call: NULL for the empty text.
struct Argument {
    // Keeps the text alive, so the pointer from data() stays valid through the driver call even
    // when the argument was a temporary, such as the result of getPattern.
    explicit Argument(QString const& text) : value(text) {}
    SQLWCHAR* data() const { return value.isEmpty() ? nullptr : toSQLWCHAR(value); }
    SQLSMALLINT length() const { return value.isEmpty() ? 0 : SQLSMALLINT(SQL_NTS); }
    QString value;
};

} // namespace

QTODBCStatement::QTODBCStatement(QTODBCConnection* connection) : pconnection(connection)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (connection && connection->isOpen()
        && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection->getHandle()), &stmt)))
        hstmt = stmt;
    else
        stringLastError = QStringLiteral("The connection is not open.");
    // Only a statement that got a handle registers with the connection. Otherwise pconnection
    // returns to null, so the destructor has nothing to undo and the ODBC calls answer
    // InvalidHandle.
    if (hstmt)
        connection->doAddStatement(this);
    else
        pconnection = nullptr;
}

QTODBCStatement::~QTODBCStatement()
{
    // Unregisters before the handle is freed. After doDetach both pointers are null and neither
    // step runs.
    if (pconnection)
        pconnection->doRemoveStatement(this);
    if (hstmt)
        SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(hstmt));
}

void QTODBCStatement::doDetach()
{
    if (hstmt)
        SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(hstmt));
    // Null pointers keep the destructor from freeing the handle twice or calling a connection that
    // has closed.
    hstmt = nullptr;
    pconnection = nullptr;
    stringLastError = QStringLiteral("The connection is not open.");
    nColumns = 0;
    listExact.clear();
    listRow.clear();
    listRowNull.clear();
}

void QTODBCStatement::getParsedFilter(QTODBCFilter const& filter, QString* catalogue, QString* schema, QString* name)
{
    // The split gives at least one part even for the empty text, so parts[0] exists and the three
    // results are then empty.
    QStringList const parts = filter.getText().split(QLatin1Char('.'));
    QString c, s, n;
    if (parts.size() == 1) {
        n = parts[0];
    } else if (parts.size() == 2) {
        s = parts[0];
        n = parts[1];
    } else {
        // "C.S.N" and "C..N"; points beyond the third part belong to the name.
        c = parts[0];
        s = parts[1];
        // "A.B.C.D" gives catalogue A, schema B and name "C.D".
        n = parts.mid(2).join(QLatin1Char('.'));
    }
    if (catalogue)
        *catalogue = c;
    if (schema)
        *schema = s;
    if (name)
        *name = n;
}

// Puts the driver's escape before "_", "%" and the escape itself: with a backslash, A_B becomes
// A\_B and no longer matches AXB. Without a known escape the name goes out unchanged, and the
// exact comparison in doFetch drops the extra rows.
QString QTODBCStatement::getPattern(QString const& name) const
{
    QString const escape = pconnection ? pconnection->getSearchPatternEscape() : QString();
    if (escape.isEmpty() || name.isEmpty())
        return name;
    QString pattern;
    pattern.reserve(name.size() + 4);
    for (QChar c : name) {
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || QString(c) == escape)
            pattern += escape;
        pattern += c;
    }
    return pattern;
}

short QTODBCStatement::setError(short code)
{
    // Without a handle, or when the driver has no record, the message is built from the code, so a
    // failure that comes through here leaves some text for getLastError.
    stringLastError = hstmt ? getODBCDiagnostics(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(hstmt)) : QString();
    if (stringLastError.isEmpty())
        stringLastError = QStringLiteral("ODBC call failed with code %1.").arg(code);
    return code;
}

void QTODBCStatement::doCloseCursor()
{
    // SQL_CLOSE discards the cursor but keeps the prepared text, so doExecute can run the same
    // statement again.
    if (hstmt)
        SQLFreeStmt(static_cast<SQLHSTMT>(hstmt), SQL_CLOSE);
    nColumns = 0;
    // Names left from a catalogue call would otherwise filter the rows of the next result.
    listExact.clear();
    listRow.clear();
    listRowNull.clear();
}

short QTODBCStatement::doResult(short code, QList<QPair<int, QString>> exact)
{
    if (!isSuccess(code))
        return setError(code);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(static_cast<SQLHSTMT>(hstmt), &columns);
    nColumns = columns;
    // An empty name means no restriction. Left in the list, it would be compared as a value and
    // reject each row whose column holds text. Each pair carries its own column number, so
    // removing some does not shift the others.
    exact.erase(std::remove_if(exact.begin(), exact.end(), [](auto const& pair) { return pair.second.isEmpty(); }),
                exact.end());
    listExact = exact;
    return code;
}

short QTODBCStatement::doTables(QString const& catalogue, QString const& schema, QString const& table,
                                QString const& type)
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    // Schema and table are search patterns for SQLTables and are escaped; catalogue and type go as
    // they are.
    Argument c(catalogue), s(getPattern(schema)), t(getPattern(table)), y(type);
    SQLRETURN rc = SQLTablesW(static_cast<SQLHSTMT>(hstmt), c.data(), c.length(), s.data(), s.length(), t.data(),
                              t.length(), y.data(), y.length());
    // Drivers may read the catalogue as a pattern too.
    return doResult(rc, {{1, catalogue}, {2, schema}, {3, table}});
}

short QTODBCStatement::doColumns(QString const& catalogue, QString const& schema, QString const& table,
                                 QString const& column)
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    Argument c(catalogue), s(getPattern(schema)), t(getPattern(table)), n(getPattern(column));
    SQLRETURN rc = SQLColumnsW(static_cast<SQLHSTMT>(hstmt), c.data(), c.length(), s.data(), s.length(), t.data(),
                               t.length(), n.data(), n.length());
    // The numbers are result columns of SQLColumns: 2 schema, 3 table, 4 column name. With no
    // column given, that pair is dropped and all columns of the table come through.
    return doResult(rc, {{2, schema}, {3, table}, {4, column}});
}

short QTODBCStatement::doPrimaryKeys(QString const& catalogue, QString const& schema, QString const& table)
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    // SQLPrimaryKeys takes plain names, not patterns. An escape added here would be read as part
    // of the name, and the rows need no exact filter afterwards.
    Argument c(catalogue), s(schema), t(table);
    SQLRETURN rc = SQLPrimaryKeysW(static_cast<SQLHSTMT>(hstmt), c.data(), c.length(), s.data(), s.length(),
                                   t.data(), t.length());
    return doResult(rc);
}

short QTODBCStatement::doForeignKeys(QString const& pkCatalogue, QString const& pkSchema, QString const& pkTable,
                                     QString const& fkCatalogue, QString const& fkSchema, QString const& fkTable)
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    // Plain names again. A side left empty goes as NULL, so giving only pkTable asks for the keys
    // that refer to it, and only fkTable for the keys it holds.
    Argument pc(pkCatalogue), ps(pkSchema), pt(pkTable), fc(fkCatalogue), fs(fkSchema), ft(fkTable);
    SQLRETURN rc = SQLForeignKeysW(static_cast<SQLHSTMT>(hstmt), pc.data(), pc.length(), ps.data(), ps.length(),
                                   pt.data(), pt.length(), fc.data(), fc.length(), fs.data(), fs.length(), ft.data(),
                                   ft.length());
    return doResult(rc);
}

short QTODBCStatement::doStatistics(QString const& catalogue, QString const& schema, QString const& table,
                                    unsigned short unique, unsigned short reserved)
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    Argument c(catalogue), s(schema), t(table);
    SQLRETURN rc = SQLStatisticsW(static_cast<SQLHSTMT>(hstmt), c.data(), c.length(), s.data(), s.length(), t.data(),
                                  t.length(), unique, reserved);
    return doResult(rc);
}

short QTODBCStatement::doProcedures(QString const& catalogue, QString const& schema, QString const& procedure)
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    Argument c(catalogue), s(getPattern(schema)), p(getPattern(procedure));
    SQLRETURN rc = SQLProceduresW(static_cast<SQLHSTMT>(hstmt), c.data(), c.length(), s.data(), s.length(),
                                  p.data(), p.length());
    // With the default empty arguments both pairs are dropped and each procedure the driver lists
    // is kept.
    return doResult(rc, {{2, schema}, {3, procedure}});
}

short QTODBCStatement::doPrepare(QString const& sql)
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    // Parameters belong to one prepared text: both the driver's bindings and the stored values go,
    // so doBindText must follow doPrepare.
    SQLFreeStmt(static_cast<SQLHSTMT>(hstmt), SQL_RESET_PARAMS);
    listParameters.clear();
    SQLRETURN rc = SQLPrepareW(static_cast<SQLHSTMT>(hstmt), toSQLWCHAR(sql), SQL_NTS);
    return isSuccess(rc) ? rc : setError(rc);
}

void QTODBCStatement::doBindText(int parameter, QString const& value)
{
    if (parameter < 1)
        return;
    // Parameters may be bound in any order. Binding 3 first makes a list of three, and places 1
    // and 2 hold empty text until they are set.
    while (listParameters.size() < parameter)
        listParameters.append(QString());
    listParameters[parameter - 1] = value;
}

short QTODBCStatement::doExecute()
{
    if (!hstmt)
        return InvalidHandle;
    doCloseCursor();
    SQLHSTMT stmt = static_cast<SQLHSTMT>(hstmt);
    // Sized once before the loop, because the driver keeps the address of each element until
    // SQLExecute reads it; growing the vector later would move them.
    std::vector<SQLLEN> lengths(std::size_t(listParameters.size()));
    for (int i = 0; i < listParameters.size(); ++i) {
        QString const& value = listParameters[i];
        // The length is in bytes, the column size below in characters: "abc" gives 6 and 3. Empty
        // text gives 0 and, because of qMax, a column size of 1; it is sent as an empty string,
        // not as NULL.
        lengths[std::size_t(i)] = SQLLEN(value.size() * sizeof(SQLWCHAR));
        SQLRETURN rc = SQLBindParameter(stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                        SQLULEN(qMax<qsizetype>(value.size(), 1)), 0, toSQLWCHAR(value),
                                        lengths[std::size_t(i)], &lengths[std::size_t(i)]);
        if (!isSuccess(rc))
            return setError(rc);
    }
    SQLRETURN rc = SQLExecute(stmt);
    // The bound buffers live only for this call.
    SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    // An update or delete that touched no row answers SQL_NO_DATA, which counts as success here.
    if (rc == SQL_NO_DATA)
        rc = SQL_SUCCESS;
    return doResult(rc);
}

short QTODBCStatement::doFetch()
{
    if (!hstmt)
        return InvalidHandle;
    // A statement without a result set, such as an insert, has no columns; fetching from it would
    // be an error in ODBC.
    if (nColumns <= 0)
        return NoData;
    for (;;) {
        SQLRETURN rc = SQLFetch(static_cast<SQLHSTMT>(hstmt));
        if (rc == SQL_NO_DATA) {
            // The row is emptied at the end, so getText past the last row reports NULL instead of
            // repeating old values.
            listRow.clear();
            listRowNull.clear();
            return NoData;
        }
        if (!isSuccess(rc))
            return setError(rc);
        if (!doReadRow())
            return setError(Error);
        bool wanted = true;
        // The comparison is case-sensitive, and a row that fails it is skipped without the caller
        // seeing it. The column check keeps the index inside the row when a driver returns fewer
        // columns.
        for (auto const& exact : listExact)
            if (exact.first <= nColumns && listRow[exact.first - 1] != exact.second)
                wanted = false;
        if (wanted)
            return rc;
    }
}

bool QTODBCStatement::doReadRow()
{
    listRow.clear();
    listRowNull.clear();
    SQLHSTMT stmt = static_cast<SQLHSTMT>(hstmt);
    // Columns are read in ascending order, the only order that drivers must support for
    // SQLGetData.
    for (int column = 1; column <= nColumns; ++column) {
        QString value;
        bool null = false;
        SQLWCHAR buffer[512];
        // Long values arrive in parts. With 2-byte units the buffer holds 511 and a terminator, so
        // 1000 units come as 511 with SQL_SUCCESS_WITH_INFO, then 489 with SQL_SUCCESS, which ends
        // the loop.
        for (;;) {
            SQLLEN indicator = 0;
            SQLRETURN rc = SQLGetData(stmt, SQLUSMALLINT(column), SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!isSuccess(rc))
                return false;
            if (indicator == SQL_NULL_DATA) {
                null = true;
                break;
            }
            // A truncated part fills the buffer but its terminator; a last
            // part of unknown length ends at its terminator.
            qsizetype const capacity = qsizetype(sizeof buffer / sizeof *buffer) - 1;
            qsizetype units = capacity;
            // SQL_NO_TOTAL is negative, so it must be tested before the size comparison, which it
            // would pass.
            if (indicator == SQL_NO_TOTAL) {
                if (rc == SQL_SUCCESS)
                    units = qsizetype(std::find(buffer, buffer + capacity, SQLWCHAR(0)) - buffer);
            } else if (indicator < SQLLEN(sizeof buffer)) {
                // The indicator counts the bytes still to come at this call, so below the buffer
                // size it is the length of the last part.
                units = qsizetype(indicator / SQLLEN(sizeof(SQLWCHAR)));
            }
            value += QString::fromUtf16(reinterpret_cast<char16_t const*>(buffer), units);
            if (rc == SQL_SUCCESS)
                break;
        }
        listRow.append(value);
        listRowNull.append(null);
    }
    return true;
}

int QTODBCStatement::getColumnCount() { return nColumns; }

QString QTODBCStatement::getText(int column, bool* bNull)
{
    bool const inRow = column >= 1 && column <= listRow.size();
    // A column outside the row, or a call before the first fetch, reads as NULL.
    if (bNull)
        *bNull = !inRow || listRowNull[column - 1];
    return inRow ? listRow[column - 1] : QString();
}

short QTODBCStatement::getShort(int column, bool* bNull)
{
    bool null = true;
    QString const text = getText(column, &null);
    bool ok = false;
    // Text that is not a whole number in the 16-bit range, such as "70000" or "1.5", gives 0 and
    // sets *bNull as SQL NULL does.
    short const value = text.trimmed().toShort(&ok);
    if (bNull)
        *bNull = null || !ok;
    return null || !ok ? 0 : value;
}
