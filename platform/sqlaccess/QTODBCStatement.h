#pragma once

#include "PMSQLAccessExport.h"
#include "QTODBCFilter.h"

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

class QTODBCConnection;

// One ODBC statement handle on a connection. Every call answers the ODBC
// return code (SQLRETURN, a signed 16-bit number); isSuccess tells
// SQL_SUCCESS and SQL_SUCCESS_WITH_INFO from the rest, and a fetch past the
// last row answers SQL_NO_DATA (100). A statement runs one call at a time:
// a new call closes the previous cursor.
class PMSQLACCESS_EXPORT QTODBCStatement {
public:
    enum : short { Success = 0, SuccessWithInfo = 1, NoData = 100, Error = -1, InvalidHandle = -2 };
    // SQLStatistics arguments.
    enum : unsigned short { IndexUnique = 0, IndexAll = 1 };
    enum : unsigned short { Quick = 0, Ensure = 1 };

    explicit QTODBCStatement(QTODBCConnection* connection);
    ~QTODBCStatement();
    QTODBCStatement(QTODBCStatement const&) = delete;
    QTODBCStatement& operator=(QTODBCStatement const&) = delete;

    static bool isSuccess(short code) { return code == Success || code == SuccessWithInfo; }

    // Splits a qualified name: "N" gives ("", "", N), "S.N" ("", S, N),
    // "C.S.N" (C, S, N) and "C..N" (C, "", N). Any pointer may be null.
    static void getParsedFilter(QTODBCFilter const& filter, QString* catalogue, QString* schema, QString* name);

    // Catalogue calls. Names are taken literally: the pattern characters of
    // the arguments that ODBC reads as search patterns are escaped, and the
    // rows are restricted to the exact names given. An empty argument goes
    // to the driver as NULL (all), never as a zero-length pattern.
    short doTables(QString const& catalogue, QString const& schema, QString const& table, QString const& type);
    short doColumns(QString const& catalogue, QString const& schema, QString const& table,
                    QString const& column = QString());
    short doPrimaryKeys(QString const& catalogue, QString const& schema, QString const& table);
    short doForeignKeys(QString const& pkCatalogue, QString const& pkSchema, QString const& pkTable,
                        QString const& fkCatalogue, QString const& fkSchema, QString const& fkTable);
    short doStatistics(QString const& catalogue, QString const& schema, QString const& table,
                       unsigned short unique = IndexAll, unsigned short reserved = Quick);
    short doProcedures(QString const& catalogue = QString(), QString const& schema = QString(),
                       QString const& procedure = QString());

    // A statement with bound parameters: prepare the text with "?" markers,
    // bind each parameter as text (1-based), then execute. Values never
    // enter the SQL text.
    short doPrepare(QString const& sql);
    void doBindText(int parameter, QString const& value);
    short doExecute();

    // The next row of the current result set.
    short doFetch();
    int getColumnCount();
    // Result column n (1-based) of the current row as text; SQL NULL and a
    // failed read give the empty text. With bNull, whether the value was NULL.
    QString getText(int column, bool* bNull = nullptr);
    // Result column n as a 16-bit integer; *bNull tells SQL NULL (then 0).
    short getShort(int column, bool* bNull);

    // The driver's diagnostics of the last call that failed.
    QString getLastError() const { return stringLastError; }

private:
    friend class QTODBCConnection;
    // The connection closes: the handle goes with it.
    void doDetach();
    // Opens the result set of a call just made: the column count, and the
    // exact names its rows must hold, by result column (1-based).
    short doResult(short code, QList<QPair<int, QString>> exact = {});
    void doCloseCursor();
    // Reads every column of the current row, so that any column can be read
    // in any order and more than once.
    bool doReadRow();
    short setError(short code);
    QString getPattern(QString const& name) const;

    QTODBCConnection* pconnection = nullptr;
    void* hstmt = nullptr;
    QStringList listParameters;
    QList<QPair<int, QString>> listExact;
    int nColumns = 0;
    QStringList listRow;
    QList<bool> listRowNull;
    QString stringLastError;
};
