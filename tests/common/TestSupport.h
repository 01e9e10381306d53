#pragma once

#include <QByteArray>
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

// Path of a file under tests/fixtures.
QString fixture(QString const& name);

QByteArray readFile(QString const& path);
void writeFile(QString const& path, QByteArray const& data);

} // namespace testsupport
