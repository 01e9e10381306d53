#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// Result of running a command-line program.
struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProcessResult run(QString const& program, QStringList const& arguments);
// The same in the given environment; a non-empty outputFile takes its standard output.
ProcessResult run(QString const& program, QStringList const& arguments, QProcessEnvironment const& environment,
                  QString const& outputFile = QString());

// Path of a file under tests/fixtures.
QString fixture(QString const& name);

// The throwaway PostgreSQL server that the pgserver test fixture started: its
// socket folder, port and binaries folder; all empty when there is none.
struct PostgreSQLState {
    QString socket;
    QString port;
    QString bin;
    bool available() const { return !socket.isEmpty(); }
    // The ODBC connection string of a database on it.
    QString connection(QString const& database, QString const& password = QString()) const;
};
PostgreSQLState postgresqlState();

QByteArray readFile(QString const& path);
void writeFile(QString const& path, QByteArray const& data);

} // namespace testsupport
