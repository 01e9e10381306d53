/*
 * Opens and tears down one ODBC connection and turns ODBC diagnostic records into text. open()
 * allocates the environment, then the connection handle, then connects, storing each handle as
 * soon as it exists so that close() can undo whatever was reached. A failed step saves its message
 * before close(), because the diagnostics are read from a handle that close() frees. close() first
 * detaches the registered statements, then releases the handles in reverse order; it nulls what it
 * frees, so a second call finds nothing to release.
 */
#include "QTODBCConnection.h"
#include "QTODBCStatement.h"
#include "QTODBCDiagnostics.h"

#include <sqlext.h>

QString getODBCDiagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList lines;
    // Records count from 1, and the first call that does not succeed ends the list; a null handle
    // gives an empty text.
    for (SQLSMALLINT record = 1; handle; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message,
                                      SQLSMALLINT(sizeof message / sizeof *message), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        lines << QString::fromUtf16(reinterpret_cast<char16_t const*>(state)) + QLatin1String(": ")
                     + QString::fromUtf16(reinterpret_cast<char16_t const*>(message)).trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

QTODBCConnection::QTODBCConnection() = default;

QTODBCConnection::~QTODBCConnection() { close(); }

bool QTODBCConnection::open(QString const& connectionString)
{
    close();
    stringLastError.clear();
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        stringLastError = QStringLiteral("Unable to allocate an ODBC environment.");
        return false;
    }
    henv = env;
    // The version must be set before a connection handle is allocated from the environment, or
    // that allocation fails.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        stringLastError = getODBCDiagnostics(SQL_HANDLE_ENV, env);
        close();
        return false;
    }
    hdbc = dbc;
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // The completed string the driver answers may hold the password: it is dropped.
    SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, toSQLWCHAR(connectionString), SQL_NTS, out,
                                     SQLSMALLINT(sizeof out / sizeof *out), &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        stringLastError = getODBCDiagnostics(SQL_HANDLE_DBC, dbc);
        if (stringLastError.isEmpty())
            stringLastError = QStringLiteral("The connection could not be opened.");
        close();
        return false;
    }
    // Set only once connected, since close() calls SQLDisconnect() on the strength of it.
    bOpen = true;
    SQLWCHAR escape[8] = {};
    SQLSMALLINT escapeLength = 0;
    // SQLGetInfoW() takes the buffer size in bytes, 16 here for 8 two-byte units, whereas
    // SQLDriverConnectW() above takes a count of characters. A failure leaves the escape empty and
    // the connection open.
    if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_SEARCH_PATTERN_ESCAPE, escape, SQLSMALLINT(sizeof escape), &escapeLength)))
        stringEscape = QString::fromUtf16(reinterpret_cast<char16_t const*>(escape));
    return true;
}

void QTODBCConnection::doAddStatement(QTODBCStatement* statement)
{
    QMutexLocker locker(&mutexStatements);
    setStatements.insert(statement);
}

void QTODBCConnection::doRemoveStatement(QTODBCStatement* statement)
{
    QMutexLocker locker(&mutexStatements);
    setStatements.remove(statement);
}

void QTODBCConnection::close()
{
    {
        // doDetach() runs under this lock and QMutex is not recursive, so it must not call
        // doAddStatement() or doRemoveStatement(): that would deadlock.
        QMutexLocker locker(&mutexStatements);
        for (QTODBCStatement* statement : std::as_const(setStatements))
            statement->doDetach();
        setStatements.clear();
    }
    if (hdbc) {
        if (bOpen)
            SQLDisconnect(static_cast<SQLHDBC>(hdbc));
        SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(hdbc));
        hdbc = nullptr;
    }
    if (henv) {
        SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(henv));
        henv = nullptr;
    }
    bOpen = false;
    stringEscape.clear();
}

bool QTODBCConnection::isOpen() const { return bOpen; }

QString QTODBCConnection::getLastError() const { return stringLastError; }

QString QTODBCConnection::getDBMSName() const
{
    if (!bOpen)
        return QString();
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    // A failed query gives an empty name and leaves getLastError() as it was.
    if (!SQL_SUCCEEDED(SQLGetInfoW(static_cast<SQLHDBC>(hdbc), SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length)))
        return QString();
    return QString::fromUtf16(reinterpret_cast<char16_t const*>(name));
}

QString QTODBCConnection::getSearchPatternEscape() const { return stringEscape; }
