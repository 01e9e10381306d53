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

QPixmap getIconCanvas()
{
    if (!hasGui())
        return QPixmap();
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    return icon;
}

} // namespace MVCGui
