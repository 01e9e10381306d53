#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class MVCContainer;
class PMModel;

// The command-line jobs over model files. Exit codes: 0 done, 1 validation
// found an error, 2 anything failed (bad arguments, unreadable file, ...).
class PMTool {
public:
    enum ExitCode { ExitOk = 0, ExitFindings = 1, ExitFailure = 2 };

    PMTool();
    ~PMTool();

    // Runs the command given by the arguments (program name excluded).
    int run(QStringList const& arguments);

    static QString getUsage();

private:
    int doNew(QStringList const& arguments);
    int doInfo(QStringList const& arguments);
    int doResave(QStringList const& arguments);
    int doValidate(QStringList const& arguments);
    int doSql(QStringList const& arguments);
    int doReverse(QStringList const& arguments);
    int doPrint(QStringList const& arguments);
    int doHtml(QStringList const& arguments);

    int doUsageError(QString const& problem);
    int doFail(QString const& message);

    // Reads the model file into a new model under the project (the level's
    // defaults and the file's severities applied when level >= 0); null and
    // a message on stderr when the file cannot be read. Warnings go to stderr.
    PMModel* doOpen(QString const& fileName, int level = -1, bool* newerFormat = nullptr);
    bool doSave(PMModel* model, QString const& fileName);

    std::unique_ptr<MVCContainer> pproject;
};
