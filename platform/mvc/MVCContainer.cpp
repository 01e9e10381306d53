/*
 * Gives a plain model object a name taken from its caption and a directory icon, which is null
 * without a widget application.
 */
#include "MVCContainer.h"

#include "MVCGui.h"

#include <QApplication>
#include <QStyle>

MVCContainer::MVCContainer(QObject* parent, char const* caption) : MVCModel(parent, caption)
{
    setName(QString::fromUtf8(caption ? caption : ""));
}

MVCContainer::~MVCContainer() = default;

QPixmap MVCContainer::getIcon() const
{
    if (MVCGui::hasWidgets())
        return QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16);
    return QPixmap();
}
