#pragma once

#include "PMSQLAccessExport.h"

#include <QMutex>
#include <QSet>
#include <QString>

class QTODBCStatement;

// One ODBC connection (an environment and a connection handle of unixODBC),
// opened from a DSN-less connection string. The connection string is never
// kept, logged or shown: it may hold a password.
class PMSQLACCESS_EXPORT QTODBCConnection {
public:
    QTODBCConnection();
    ~QTODBCConnection();
    QTODBCConnection(QTODBCConnection const&) = delete;
    QTODBCConnection& operator=(QTODBCConnection const&) = delete;

    // Connects without prompting; false with getLastError() on failure.
    bool open(QString const& connectionString);
    void close();
    bool isOpen() const;
    // The driver's diagnostics of the last failed call, without the
    // connection string.
    QString getLastError() const;

    // SQL_DBMS_NAME, and the escape character of catalogue search patterns
    // (SQL_SEARCH_PATTERN_ESCAPE; empty when the driver has none).
    QString getDBMSName() const;
    QString getSearchPatternEscape() const;

    // The unixODBC connection handle (SQLHDBC), for QTODBCStatement.
    void* getHandle() const { return hdbc; }

private:
    friend class QTODBCStatement;
    void setLastError(QString const& error) const { stringLastError = error; }
    // Statements made on the connection: closing it frees their handles, so
    // that a statement that outlives it answers failures.
    void doAddStatement(QTODBCStatement* statement);
    void doRemoveStatement(QTODBCStatement* statement);

    void* henv = nullptr;
    void* hdbc = nullptr;
    bool bOpen = false;
    QString stringEscape;
    mutable QString stringLastError;
    QMutex mutexStatements;
    QSet<QTODBCStatement*> setStatements;
};
