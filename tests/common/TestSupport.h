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

QByteArray readFile(QString const& path);
void writeFile(QString const& path, QByteArray const& data);

} // namespace testsupport
