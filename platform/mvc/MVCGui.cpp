/*
 * Answers what the program can show by casting the running application instance to Qt's
 * application classes. Without an instance the casts give null, so the answers are false and the
 * canvas is null.
 */
#include "MVCGui.h"

#include <QApplication>

namespace MVCGui {

bool hasGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool hasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool canShowWindows()
{
    if (!hasWidgets())
        return false;
    QString const platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QPixmap getIconCanvas()
{
    if (!hasGui())
        return QPixmap();
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    return icon;
}

} // namespace MVCGui
