// libFuzzer target: the input bytes are a model file of the SQLite module. It
// is opened the way the tools open it, validated, written to memory, read back
// and freed.

#include "Diagnostics.h"
#include "MVCContainer.h"
#include "PMModel.h"
#include "PMModelDocument.h"
#include "SQLiteModelFactory.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The model read from data into a new model under project, or null when the
// file is refused.
PMModel* loadModel(QByteArray const& data, MVCContainer* project)
{
    PMModelDocument::Options options;
    options.validationLevel = MVCModel::ValidationHigh;
    PMModelDocument::Result result;
    return PMModelDocument::open(data, QStringLiteral("input.pmx"), project, options, &result);
}

// A model that was read is written again; what is written must read back.
void requireReadBack(PMModel* model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PMModelDocument::Result result;
    if (!PMModelDocument::write(model, &buffer, &result))
        return;
    MVCContainer project(nullptr, "Project");
    if (loadModel(buffer.data(), &project))
        return;
    Diagnostics::setSink({});
    Diagnostics::report(Diagnostics::Severity::Error, "pm_fuzz_model", __LINE__,
                        QStringLiteral("the saved model does not read back:\n") + QString::fromUtf8(buffer.data()));
    std::abort();
}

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

    static SQLiteModelFactory sqlite;
    PMModelDocument::registerModule(&sqlite);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    MVCContainer project(nullptr, "Project");
    PMModel* model =
        loadModel(QByteArray::fromRawData(reinterpret_cast<char const*>(data), qsizetype(size)), &project);
    if (model) {
        model->doValidateAll();
        requireReadBack(model);
    }
    return 0;
}
