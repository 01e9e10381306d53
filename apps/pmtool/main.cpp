#include "Diagnostics.h"
#include "PMTool.h"

#include <QApplication>

namespace {

// Qt's own notes (a missing runtime folder, an unknown style, ...) are no
// business of a user of the tool; only the messages that end it are shown.
void keepQtMessagesOut(QtMsgType type, QMessageLogContext const&, QString const& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Diagnostics::report(Diagnostics::Severity::Error, QStringLiteral("pmtool: ") + text);
}

} // namespace

int main(int argc, char** argv)
{
    // Standard output carries only the command's result: the library's
    // messages take the channel's default, standard error.
    qInstallMessageHandler(&keepQtMessagesOut);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Objects paint and load pictures, which needs a GUI application. No window
    // is ever shown, so the offscreen platform always serves, whatever the
    // environment names: it needs no display and cannot fail to start.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees the program name only: none of its options (-platform, -style,
    // -reverse, ...) is taken from the user's arguments.
    static char programName[] = "pmtool";
    static char* qtArgv[] = {programName, nullptr};
    static int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("pmtool"));
    PMTool tool;
    return tool.run(arguments);
}
