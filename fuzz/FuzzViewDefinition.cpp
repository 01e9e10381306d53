// libFuzzer target: the input bytes (UTF-8) are a view definition. It is
// parsed and formatted as text and set on a view with the parse switch on;
// formatting a formatted definition must give it back unchanged.

#include "Diagnostics.h"
#include "MVCContainer.h"
#include "PMModel.h"
#include "PMView.h"
#include "PMViewDefinition.h"
#include "SQLiteModelFactory.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// One view serves all inputs, so it still holds the previous definition when the next input
// arrives.
PMView* view = nullptr;

// The sink was silenced at start; resetting it lets the message out. The abort is what makes
// libFuzzer treat the input as a failure and keep it.
[[noreturn]] void fail(char const* what, QString const& input, QString const& got)
{
    Diagnostics::setSink({});
    Diagnostics::report(Diagnostics::Severity::Error, "pm_fuzz_view", __LINE__,
                        QStringLiteral("%1\ninput: %2\ngot:   %3").arg(QLatin1String(what), input, got));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // QApplication keeps references to these for its whole life, so they must be static.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argc > 0 ? (*argv)[0] : const_cast<char*>("pm_fuzz_view")), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Diagnostics::setSink([](Diagnostics::Severity, QString const&) {});
    qInstallMessageHandler([](QtMsgType, QMessageLogContext const&, QString const&) {});
    new QApplication(qtArgc, qtArgv);

    static SQLiteModelFactory sqlite;
    // Static because the model and its view are used by the later calls.
    static MVCContainer project(nullptr, "Project");
    PMModel* model = sqlite.getNewModel(&project);
    view = model->getNewView(QPoint(0, 0));
    view->setParse(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so arbitrary bytes still give a text.
    QString const input = QString::fromUtf8(reinterpret_cast<char const*>(data), qsizetype(size));
    QString const once = PMViewDefinition::format(input);
    QString const twice = PMViewDefinition::format(once);
    if (twice != once)
        fail("formatting a formatted text changed it", input, twice);
    // The results are dropped: these calls check that parsing raw and formatted text returns
    // normally.
    PMViewDefinition::parse(input);
    PMViewDefinition::parse(once);

    view->setDef(input);
    QString const stored = view->getDef();
    // The view is expected to trim before formatting, hence the trimmed input on this side.
    if (stored != PMViewDefinition::format(input.trimmed()))
        fail("the view stores another text than the formatted definition", input, stored);
    QStringList const columns = view->getColumns();
    QStringList const tables = view->getTables();
    // Columns and tables left over from the first call would show up here as a difference.
    view->setDef(input);
    if (view->getDef() != stored || view->getColumns() != columns || view->getTables() != tables)
        fail("setting the same definition twice gave another view", input, view->getDef());
    // The stored text must be a fixed point, as a saved definition is set again on loading.
    view->setDef(stored);
    if (view->getDef() != stored)
        fail("setting the stored definition changed it", input, view->getDef());
    return 0;
}
