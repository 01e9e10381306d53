#include "PMTool.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Objects paint and load pictures, which needs a GUI application; no
    // window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pmtool"));
    PMTool tool;
    return tool.run(QApplication::arguments().mid(1));
}
