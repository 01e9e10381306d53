/*
 * Prints text, HTML and pictures through one painter and one cursor that the print methods share.
 * Begin() opens the painter and puts the cursor at the top left of the margins; before it, and
 * after End(), the print methods return without drawing. Each of them measures its content against
 * getArea(), calls newPage() when there is no room, draws, and then moves the cursor, printHTML()
 * only on request. HTML takes its pictures from a registry shared by all reports, so setPixmap()
 * has to run before the HTML that names them is printed.
 */
#include "VTLReport.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// The registered pictures as PNG bytes: a model's box pictures stay
// registered after printing, so they are kept compressed.
struct Pictures {
    QHash<QString, QByteArray> encoded;
    // The sum of the sizes in encoded; setPixmap() keeps the two in step.
    qint64 bytes = 0;
};

Pictures& pictures()
{
    static Pictures registry;
    return registry;
}

QImage decode(QByteArray const& bytes)
{
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "PNG");
}

// A document whose pictures come from the registry, looked up as the page
// names them, percent-encoded or not.
class ReportDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, QUrl const& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        QHash<QString, QByteArray> const& registry = pictures().encoded;
        // With these spellings, an image source of box%201 finds a picture registered as "box 1"
        // as well as one registered as "box%201".
        QString const keys[] = {name.toString(), QString::fromUtf8(name.toEncoded()),
                                QUrl::fromPercentEncoding(name.toEncoded())};
        for (QString const& key : keys) {
            auto const found = registry.constFind(key);
            // The PNG bytes: the layout decodes them once per document.
            if (found != registry.cend())
                return QVariant(found.value());
        }
        return QVariant();
    }
};

// Shrinks every picture of the document that is wider or taller than room
// (device pixels) to fit inside it, keeping its ratio.
void fitPictures(QTextDocument* document, QSize const& room)
{
    QTextObjectInterface* handler = document->documentLayout()->handlerForObject(QTextFormat::ImageObject);
    if (!handler || room.isEmpty())
        return;
    struct Fit {
        int position;
        int length;
        QTextImageFormat format;
    };
    // The changes are collected first and applied after the walk, because setting a format can
    // rebuild the fragments the iterators point into.
    std::vector<Fit> fits;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            QSizeF const shown = handler->intrinsicSize(document, fragment.position(), format);
            if (shown.isEmpty() || (shown.width() <= room.width() && shown.height() <= room.height()))
                continue;
            // The format's sizes are screen pixels, which the layout scales
            // to the device: find the scale with a probe of a known size.
            QTextImageFormat probe = format;
            probe.setWidth(1000);
            probe.setHeight(1000);
            qreal const scale = handler->intrinsicSize(document, fragment.position(), probe).width() / 1000;
            if (scale <= 0)
                continue;
            // The smaller ratio makes both sides fit. With a room of 600 x 800, a picture shown at
            // 1200 x 400 and a scale of 2, the factor is 0.5 and the format gets 300 x 100, which
            // the device shows as 600 x 200.
            qreal const factor = std::min(room.width() / shown.width(), room.height() / shown.height());
            format.setWidth(std::max(1.0, std::floor(shown.width() / scale * factor)));
            format.setHeight(std::max(1.0, std::floor(shown.height() / scale * factor)));
            fits.push_back({fragment.position(), fragment.length(), format});
        }
    }
    QTextCursor cursor(document);
    for (Fit const& fit : fits) {
        cursor.setPosition(fit.position);
        cursor.setPosition(fit.position + fit.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fit.format);
    }
}

// The vertical extents of a laid-out document's text lines, overlapping ones
// merged, sorted by their top: a page may end only outside them.
using Span = std::pair<qreal, qreal>;

std::vector<Span> getLineSpans(QTextDocument* document)
{
    std::vector<Span> spans;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout const* lines = block.layout();
        if (!lines || lines->lineCount() == 0)
            continue;
        // A line's y counts from its block's layout, so the block's top is added to get a document
        // position.
        qreal const top = layout->blockBoundingRect(block).top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            QTextLine const line = lines->lineAt(i);
            spans.emplace_back(top + line.y(), top + line.y() + line.height());
        }
    }
    std::sort(spans.begin(), spans.end());
    std::vector<Span> merged;
    for (Span const& span : spans) {
        // Cells side by side in a table give overlapping lines. Spans 0-10, 8-20 and 20-30 become
        // 0-20 and 20-30: spans that only touch stay apart, so a page can end at 20.
        if (!merged.empty() && span.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

// The last place at or above cut that lies between lines.
qreal getCleanCut(std::vector<Span> const& spans, qreal cut)
{
    // Finds the last span that starts at or above cut. With spans 0-20 and 20-30, a cut at 25
    // falls inside the second and moves up to 20, while a cut at 35 lies below both and stays.
    auto after = std::upper_bound(spans.begin(), spans.end(), cut,
                                  [](qreal value, Span const& span) { return value < span.first; });
    if (after == spans.begin())
        return cut;
    Span const& span = *(after - 1);
    return span.second > cut ? span.first : cut;
}

} // namespace

VTLReport::VTLReport(QPrinter* printer) : pprinter(printer) {}

VTLReport::~VTLReport()
{
    // Painting has to end while the printer still exists, so the printer must outlive a report
    // that is still active.
    if (painter.isActive())
        painter.end();
}

void VTLReport::setPixmap(QString const& name, QPixmap const& pixmap)
{
    QByteArray bytes;
    // A null pixmap is registered with no bytes, and getPixmap() then returns a null pixmap for
    // that name.
    if (!pixmap.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        pixmap.toImage().save(&buffer, "PNG");
    }
    Pictures& registry = pictures();
    auto const found = registry.encoded.find(name);
    if (found != registry.encoded.end()) {
        // The old picture's size is taken off before its bytes are replaced; otherwise the total
        // would count both.
        registry.bytes -= found.value().size();
        found.value() = bytes;
    } else {
        registry.encoded.insert(name, bytes);
    }
    registry.bytes += bytes.size();
}

QPixmap VTLReport::getPixmap(QString const& name)
{
    return QPixmap::fromImage(decode(pictures().encoded.value(name)));
}

qint64 VTLReport::getPixmapBytes()
{
    return pictures().bytes;
}

int VTLReport::toPixels(double mm) const
{
    // Rounds down: 15 mm at 300 dots per inch is 177.17, so 177 pixels.
    return int(mm / 25.4 * (pprinter ? pprinter->resolution() : 72));
}

void VTLReport::doSetMargin(double* margin, double mm)
{
    // Has to be tested before the margin changes, because getArea() is computed from the margins.
    // A cursor that has already moved on stays where it is.
    bool const atStart = painter.isActive() && cursor == getArea().topLeft();
    *margin = mm;
    if (atStart)
        cursor = getArea().topLeft();
}

QRect VTLReport::getArea() const
{
    if (!pprinter)
        return QRect();
    int const width = painter.device() ? painter.device()->width() : pprinter->width();
    int const height = painter.device() ? painter.device()->height() : pprinter->height();
    // QRect includes both corner points, hence the -1: a width of 1000 with 100 pixels of margin
    // on each side covers 100 to 899, which is 800 pixels.
    return QRect(QPoint(toPixels(marginLeft), toPixels(marginTop)),
                 QPoint(width - toPixels(marginRight) - 1, height - toPixels(marginBottom) - 1));
}

bool VTLReport::Begin()
{
    if (!pprinter || painter.isActive())
        return false;
    // The margins are the report's: the page is the whole sheet.
    pprinter->setFullPage(true);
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
    if (!wrap) {
        int const height = metrics.height();
        // The last pixel row used is y + height - 1, so a line may end exactly on the bottom. At
        // the top of the area no new page is started: a line taller than the page would not fit
        // there either, and would only leave blank pages behind.
        if (cursor.y() + height - 1 > area.bottom() && cursor.y() > area.top())
            newPage();
        int const width = metrics.horizontalAdvance(text);
        painter.drawText(QRect(cursor, QSize(std::max(width, 1), height)), Qt::TextSingleLine, text);
        if (newLine)
            cursor = QPoint(area.left(), cursor.y() + height);
        else
            cursor.rx() += width;
        return;
    }
    // Line by line, so that a page never ends inside one.
    int const left = cursor.x();
    // The width runs from the cursor, not from the left margin, so wrapped lines stay indented
    // below the start of the first one.
    qreal const width = std::max(1, area.right() - left + 1);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lastWidth = 0;
    int lastHeight = 0;
    QString paragraphs = text;
    paragraphs.remove(QLatin1Char('\r'));
    for (QString const& paragraph : paragraphs.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, painter.font(), painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        // A paragraph counts as at least one line, so an empty one still moves the cursor down.
        int const count = std::max(layout.lineCount(), 1);
        for (int i = 0; i < count; ++i) {
            QTextLine const line = layout.lineCount() > 0 ? layout.lineAt(i) : QTextLine();
            int const height = line.isValid() ? int(std::ceil(line.height())) : metrics.height();
            if (cursor.y() + height - 1 > area.bottom() && cursor.y() > area.top())
                newPage();
            // draw() adds the line's own y within the layout; subtracting it puts the line at the
            // cursor, which may be on a later page than the lines before it.
            if (line.isValid())
                line.draw(&painter, QPointF(left, cursor.y() - line.y()));
            lastWidth = line.isValid() ? int(std::ceil(line.naturalTextWidth())) : 0;
            lastHeight = height;
            cursor = QPoint(left, cursor.y() + height);
        }
    }
    // The loop left the cursor below the last line. Without newLine it goes back up to the end of
    // that line, so that the next call continues there.
    if (newLine)
        cursor = QPoint(area.left(), cursor.y());
    else
        cursor = QPoint(left + lastWidth, cursor.y() - lastHeight);
}

void VTLReport::printHTML(QString const& html, bool startPage, bool advance)
{
    if (!painter.isActive())
        return;
    QRect area = getArea();
    if (startPage && cursor.y() > area.top())
        newPage();
    ReportDocument document;
    document.setDocumentMargin(0);
    // Set before the layout is measured, so that the document's sizes come out in device pixels
    // like the page area.
    document.documentLayout()->setPaintDevice(painter.device());
    document.setDefaultFont(painter.font());
    document.setHtml(html);
    // Shrinking pictures changes line heights, so it has to precede getLineSpans() and the total
    // height.
    fitPictures(&document, area.size());
    document.setTextWidth(area.width());
    std::vector<Span> const spans = getLineSpans(&document);
    qreal const total = document.size().height();
    qreal done = 0;
    qreal lastHeight = 0;
    // Margins that leave no room on the page print nothing.
    if (getArea().height() <= 0)
        return;
    // Prints one slice of the document per pass: done is the document height already printed, and
    // cut is where the current slice ends.
    while (done < total) {
        area = getArea();
        qreal const room = area.bottom() + 1 - cursor.y();
        qreal cut = done + room;
        if (cut >= total) {
            cut = total;
        } else {
            qreal const clean = getCleanCut(spans, cut);
            // A cut that does not get past done would print nothing. With done at 400, a line from
            // 400 to 460 and room for 50, the clean cut is 400, so the line waits for a new page.
            // The pass is then repeated with the full height, without advancing done.
            if (clean > done + 0.5)
                cut = clean;
            else if (cursor.y() > area.top()) {
                // Not even the next line fits here.
                newPage();
                continue;
            }
            // A line taller than a page is cut where the page ends.
        }
        painter.save();
        // Moves document height done to the cursor: with 800 printed and the cursor at 100, the
        // shift is -700, so 800 lands on 100. The save and restore around it keep the shift and
        // the clip from reaching later drawing.
        painter.translate(area.left(), cursor.y() - done);
        // Only the slice's top and bottom are cut: what the layout draws on
        // the edge of the text width (a right-aligned picture's border) stays.
        painter.setClipRect(QRectF(-area.left(), done, painter.device()->width(), cut - done));
        // Lines that only touch the slice from another page are left out,
        // not drawn clipped.
        qreal const top = done > 0 ? done + 1 : done;
        qreal const bottom = cut < total ? cut - 1 : cut;
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, area.width(), std::max<qreal>(bottom - top, 1));
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        lastHeight = cut - done;
        done = cut;
        if (done < total)
            newPage();
    }
    // newPage() reset the cursor for each further slice, so only the last slice's height is added.
    // Without advance the cursor stays at the top of that slice.
    if (advance)
        cursor = QPoint(area.left(), cursor.y() + int(std::ceil(lastHeight)));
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
    // A picture's pixel is a pixel of a 96 dots-per-inch screen.
    qreal const scale = pprinter->resolution() / 96.0;
    // At 300 dots per inch the scale is 3.125, so a picture 96 pixels wide takes 300 device
    // pixels, one inch.
    QSize size(int(std::ceil(pixmap.width() * scale)), int(std::ceil(pixmap.height() * scale)));
    if (size.width() > area.width() || size.height() > area.height())
        size = size.scaled(area.width(), area.height(), Qt::KeepAspectRatio);
    if (cursor.y() + size.height() - 1 > area.bottom() && cursor.y() > area.top())
        newPage();
    painter.drawPixmap(QRect(QPoint(area.left(), cursor.y()), size), pixmap);
    cursor = QPoint(area.left(), cursor.y() + size.height());
}
