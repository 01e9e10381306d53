#include "TestSupport.h"

#include <QFile>
#include <QProcess>

namespace testsupport {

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
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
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
