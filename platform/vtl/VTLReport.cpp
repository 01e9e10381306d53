#include "VTLReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

namespace {

QHash<QString, QPixmap>& pictures()
{
    static QHash<QString, QPixmap> registry;
    return registry;
}

} // namespace

VTLReport::VTLReport(QPrinter* printer) : pprinter(printer) {}

VTLReport::~VTLReport()
{
    if (painter.isActive())
        painter.end();
}

void VTLReport::setPixmap(QString const& name, QPixmap const& pixmap)
{
    pictures().insert(name, pixmap);
}

QPixmap VTLReport::getPixmap(QString const& name)
{
    return pictures().value(name);
}

int VTLReport::toPixels(double mm) const
{
    return int(mm / 25.4 * (pprinter ? pprinter->resolution() : 72));
}

QRect VTLReport::getArea() const
{
    if (!pprinter)
        return QRect();
    int const width = painter.device() ? painter.device()->width() : pprinter->width();
    int const height = painter.device() ? painter.device()->height() : pprinter->height();
    return QRect(QPoint(toPixels(marginLeft), toPixels(marginTop)),
                 QPoint(width - toPixels(marginRight) - 1, height - toPixels(marginBottom) - 1));
}

bool VTLReport::Begin()
{
    if (!pprinter || painter.isActive())
        return false;
    if (!painter.begin(pprinter))
        return false;
    nPage = 1;
    cursor = getArea().topLeft();
    return true;
}

void VTLReport::End()
{
    if (painter.isActive())
        painter.end();
}

void VTLReport::newPage()
{
    if (!painter.isActive())
        return;
    pprinter->newPage();
    ++nPage;
    cursor = getArea().topLeft();
}

void VTLReport::setFont(QFont const& font)
{
    painter.setFont(font);
}

void VTLReport::setCursor(QPoint const& point)
{
    cursor = point;
}

void VTLReport::PrintLine(QString const& text, bool newLine, bool wrap)
{
    if (!painter.isActive())
        return;
    QRect const area = getArea();
    QFontMetrics const metrics(painter.font(), painter.device());
    int const width = area.right() - cursor.x() + 1;
    QRect const bounds = wrap ? metrics.boundingRect(QRect(0, 0, qMax(1, width), 1 << 24), Qt::TextWordWrap, text)
                              : QRect(0, 0, metrics.horizontalAdvance(text), metrics.height());
    int const height = qMax(bounds.height(), metrics.height());
    if (cursor.y() + height - 1 > area.bottom() && cursor.y() > area.top())
        newPage();
    QRect const target(cursor, QSize(wrap ? qMax(1, width) : bounds.width(), height));
    painter.drawText(target, wrap ? Qt::TextWordWrap : Qt::TextSingleLine, text);
    if (newLine)
        cursor = QPoint(area.left(), cursor.y() + height);
    else
        cursor.rx() += bounds.width();
}

void VTLReport::doAddResources(QTextDocument* document) const
{
    for (auto it = pictures().cbegin(); it != pictures().cend(); ++it)
        document->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
}

void VTLReport::printHTML(QString const& html, bool startPage, bool advance)
{
    if (!painter.isActive())
        return;
    QRect area = getArea();
    if (startPage && cursor.y() > area.top())
        newPage();
    QTextDocument document;
    document.documentLayout()->setPaintDevice(painter.device());
    document.setDefaultFont(painter.font());
    doAddResources(&document);
    document.setHtml(html);
    document.setTextWidth(area.width());
    qreal const total = document.size().height();
    qreal done = 0;
    int lastHeight = 0;
    while (done < total) {
        area = getArea();
        int const room = area.bottom() - cursor.y() + 1;
        if (room <= 0) {
            newPage();
            continue;
        }
        int const slice = int(qMin<qreal>(room, total - done + 1));
        painter.save();
        painter.translate(area.left(), cursor.y() - done);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, done, area.width(), slice);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        done += slice;
        lastHeight = slice;
        if (done < total)
            newPage();
    }
    if (advance)
        cursor = QPoint(area.left(), cursor.y() + lastHeight);
}

void VTLReport::printHTML(QString const& html)
{
    printHTML(html, false, true);
}

void VTLReport::drawPixmap(QPixmap const& pixmap)
{
    if (!painter.isActive() || pixmap.isNull())
        return;
    QRect const area = getArea();
    QSize size = pixmap.size();
    if (size.width() > area.width() || size.height() > area.height())
        size = size.scaled(area.width(), area.height(), Qt::KeepAspectRatio);
    if (cursor.y() + size.height() - 1 > area.bottom() && cursor.y() > area.top())
        newPage();
    painter.drawPixmap(QRect(QPoint(area.left(), cursor.y()), size), pixmap);
    cursor = QPoint(area.left(), cursor.y() + size.height());
}
