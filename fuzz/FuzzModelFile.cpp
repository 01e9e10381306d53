// libFuzzer target: the input bytes are a model file of the SQLite module. It
// is loaded the way the tools load it, validated, saved and freed.

#include "Diagnostics.h"
#include "MVCContainer.h"
#include "MVCModelFile.h"
#include "PMModel.h"
#include "SQLiteModelFactory.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QString scratchFolder()
{
    QFileInfo const shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

// The model read from fileName into a new model under project, or null when
// the file is refused. doc keeps the parsed file while the model lives.
PMModel* loadModel(QString const& fileName, MVCContainer* project, QDomDocument* doc)
{
    static SQLiteModelFactory factory;
    QString module;
    QString error;
    if (!MVCModelFile::doReadFile(fileName, doc, &module, &error) || module != factory.getName())
        return nullptr;
    PMModel* model = factory.getNewModel(project);
    QDomElement element = MVCModelFile::getDocumentElement(*doc);
    if (element.tagName() != model->getClassName() || !model->doLoadDocument(&element, &error))
        return nullptr;
    model->setFileName(fileName);
    return model;
}

QString inputName;
QString savedName;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Objects paint and load pictures: one offscreen GUI application for
    // every input. Qt sees none of the fuzzer's arguments.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argc > 0 ? (*argv)[0] : const_cast<char*>("pm_fuzz_model")), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Diagnostics::setSink([](Diagnostics::Severity, QString const&) {});
    qInstallMessageHandler([](QtMsgType, QMessageLogContext const&, QString const&) {});
    new QApplication(qtArgc, qtArgv);

    QString const stem = scratchFolder() + QStringLiteral("/pm-fuzz-%1").arg(QCoreApplication::applicationPid());
    inputName = stem + QStringLiteral(".pmx");
    savedName = stem + QStringLiteral("-saved.pmx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    {
        QFile input(inputName);
        if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            input.write(reinterpret_cast<char const*>(data), qint64(size)) != qint64(size)) {
            // Nothing would be fuzzed: stop loudly rather than pass every input.
            Diagnostics::setSink({});
            Diagnostics::report(Diagnostics::Severity::Error, "pm_fuzz_model", __LINE__,
                                QStringLiteral("cannot write %1: %2").arg(inputName, input.errorString()));
            std::abort();
        }
    }
    auto project = std::make_unique<MVCContainer>(nullptr, "Project");
    QDomDocument doc;
    PMModel* model = loadModel(inputName, project.get(), &doc);
    QFile::remove(inputName);
    if (model) {
        model->doApplyValidationLevel(MVCModel::ValidationHigh);
        model->doValidateAll();
        QString error;
        model->doSaveFile(savedName, &error);
        QFile::remove(savedName);
    }
    project.reset();
    return 0;
}
