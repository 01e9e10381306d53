/*
 * Gives tests the connection data of a PostgreSQL server, a way to run external programs, and
 * helpers for reading and writing files. The shorter run() forwards to the longer one with the
 * system environment.
 */
#include "TestSupport.h"

#include <QFile>
#include <QProcess>

namespace testsupport {

PostgreSQLState postgresqlState()
{
    PostgreSQLState state;
    QFile file(QStringLiteral(PM_PG_STATE));
    if (!file.open(QIODevice::ReadOnly))
        return state;
    QStringList const lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The lines are socket, port and binaries folder, in that order. With fewer than three nothing
    // is filled in, so available() answers false.
    if (lines.size() < 3)
        return state;
    state.socket = lines.at(0);
    state.port = lines.at(1);
    state.bin = lines.at(2);
    return state;
}

QString PostgreSQLState::connection(QString const& database, QString const& password) const
{
    // One arg() call with four values replaces them in a single pass, so a %1 inside the password
    // stays as it is.
    return QStringLiteral("Driver=PostgreSQL Unicode;Servername=%1;Port=%2;Database=%3;Uid=postgres;Pwd=%4")
        .arg(socket, port, database, password);
}

ProcessResult run(QString const& program, QStringList const& arguments)
{
    return run(program, arguments, QProcessEnvironment::systemEnvironment());
}

ProcessResult run(QString const& program, QStringList const& arguments, QProcessEnvironment const& environment,
                  QString const& outputFile)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    ProcessResult result;
    // Waits up to two minutes. A program that fails to start also ends up here, and the result
    // keeps exit code -1 and empty output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Gives the killed process time to end before the QProcess object is destroyed.
        process.waitForFinished();
        return result;
    }
    // A crash counts as -1, whatever code the process left.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Stays empty when outputFile is set, since the output went to that file.
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString fixture(QString const& name)
{
    return QStringLiteral(PM_FIXTURES_DIR) + QLatin1Char('/') + name;
}

QByteArray readFile(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void writeFile(QString const& path, QByteArray const& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

} // namespace testsupport
