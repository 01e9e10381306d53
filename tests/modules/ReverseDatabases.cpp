/*
 * Turns the SQL fixtures into real databases by feeding their text to sqlite3 or psql, and answers
 * a connection string for the result. Both makers stop at the first step that fails and then
 * return an empty string.
 */
#include "ReverseDatabases.h"

#include <QDir>
#include <QFile>

namespace moduletest {

// The fixtures are reached from the examples folder, and cleanPath folds the detour:
// "/src/examples/../tests/fixtures/a.sql" becomes "/src/tests/fixtures/a.sql".
QString reverseFixture(QString const& fileName)
{
    return QDir::cleanPath(QStringLiteral(PM_EXAMPLES_DIR) + QStringLiteral("/../tests/fixtures/") + fileName);
}

namespace {

QString readFixture(QString const& fileName, QString* problem)
{
    QFile file(reverseFixture(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot read ") + file.fileName();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString makeReverseSQLite(QString const& folder, QString* problem)
{
    QString const ddl = readFixture(QStringLiteral("reverse-sqlite.sql"), problem);
    if (ddl.isEmpty())
        return QString();
    QString const file = folder + QStringLiteral("/reverse.db");
    // A leftover file would make the CREATE statements fail; a missing one is no error here.
    QFile::remove(file);
    ToolRun const run = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file}, ddl);
    if (!run.ok()) {
        *problem = QStringLiteral("sqlite3: ") + run.errors;
        return QString();
    }
    return QStringLiteral("Driver=SQLite3;Database=") + file;
}

QString makeReversePostgreSQL(PostgreSQLServer const& server, QString const& database, QString* problem)
{
    QString const ddl = readFixture(QStringLiteral("reverse-postgresql.sql"), problem);
    if (ddl.isEmpty())
        return QString();
    // Sent through the postgres database, since a database cannot be dropped from a connection to
    // itself. The name goes in unquoted, so it must be a plain lower-case identifier.
    ToolRun run = server.psql(QStringLiteral("DROP DATABASE IF EXISTS ") + database +
                                  QStringLiteral(";\nCREATE DATABASE ") + database + QStringLiteral(";\n"),
                              QStringLiteral("postgres"));
    // run is overwritten by the second step, so the single check below covers both.
    if (run.ok())
        run = server.psql(ddl, database);
    if (!run.ok()) {
        *problem = QStringLiteral("psql: ") + run.errors;
        return QString();
    }
    return server.connection(database);
}

} // namespace moduletest
