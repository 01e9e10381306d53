/*
 * Shows a diagram in a scrollable window, where the canvas paints the objects and the editor hands
 * the export and report commands to the diagram. A left click asks the diagram for a new object;
 * when one is made, the diagram is marked modified, the surface is measured again and repainted.
 * Both widgets hold the diagram through a QPointer and test it before use, because it can be
 * deleted before them.
 */
#include "DDiagramEditor.h"

#include "DDiagram.h"
#include "DObject.h"
#include "MVCGui.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// An A4 page at 96 dots per inch.
QSize const pageSize(794, 1123);
int const margin = 40;
} // namespace

DDiagramEditorCanvas::DDiagramEditorCanvas(DDiagram* diagram, QWidget* parent) : QWidget(parent), pdiagram(diagram)
{
    setAutoFillBackground(false);
    setSize();
}

DDiagramEditorCanvas::~DDiagramEditorCanvas() = default;

QPrinter* DDiagramEditorCanvas::getPrinter()
{
    if (!pprinter)
        pprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return pprinter.get();
}

void DDiagramEditorCanvas::setMargins(double left, double right, double top, double bottom)
{
    dMarginLeft = left;
    dMarginRight = right;
    dMarginTop = top;
    dMarginBottom = bottom;
}

bool DDiagramEditorCanvas::PrintSetup()
{
    QPrinter* printer = getPrinter();
    if (!MVCGui::canShowWindows())
        return true;
    QMarginsF const before = printer->pageLayout().margins(QPageLayout::Millimeter);
    QPrintDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Margins set in the dialog become the reports' margins.
    QMarginsF const after = printer->pageLayout().margins(QPageLayout::Millimeter);
    // Margins are taken over only when the dialog changed them; otherwise the printer's own
    // margins would replace those given to setMargins.
    if (after != before)
        setMargins(after.left(), after.right(), after.top(), after.bottom());
    return true;
}

void DDiagramEditorCanvas::setSize()
{
    QRect all = pdiagram ? pdiagram->getObjectsRect() : QRect();
    // Without a diagram the null rectangle's right() is -1, so the 400 by 300 minimum applies;
    // objects reaching x = 600 give a width of 640.
    QSize size(std::max(all.right() + margin, 400), std::max(all.bottom() + margin, 300));
    resize(size);
    setMinimumSize(size);
}

void DDiagramEditorCanvas::ensurePages()
{
    // Adding one less than the page size makes the division round up: a width of 800 gives 1593 /
    // 794 = 2 pages, or 1588 pixels.
    int pagesAcross = (width() + pageSize.width() - 1) / pageSize.width();
    int pagesDown = (height() + pageSize.height() - 1) / pageSize.height();
    QSize size(std::max(pagesAcross, 1) * pageSize.width(), std::max(pagesDown, 1) * pageSize.height());
    resize(size);
    setMinimumSize(size);
}

void DDiagramEditorCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The exposed rectangle is in widget pixels, so it is filled before the scale is set for the
    // objects.
    painter.fillRect(event->rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(dZoom, dZoom);
    if (pdiagram)
        pdiagram->doPaintObjects(&painter);
}

QPixmap DDiagramEditorCanvas::doCreatePixmap()
{
    if (!pdiagram)
        return QPixmap();
    // A zoom of zero or less counts as 1, which avoids a division by zero; at zoom 2 a canvas 800
    // pixels wide covers 400 diagram units.
    double const zoom = dZoom > 0 ? dZoom : 1.0;
    // The canvas's surface, and objects left of, above or beyond it.
    QRect const surface(0, 0, std::max(1, int(width() / zoom)), std::max(1, int(height() / zoom)));
    QRect objects = pdiagram->getObjectsRect();
    if (!objects.isEmpty())
        objects.adjust(-20, -20, 20, 20);
    return QPixmap::fromImage(pdiagram->getPicture(surface.united(objects)));
}

void DDiagramEditorCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!pdiagram || event->button() != Qt::LeftButton)
        return;
    if (MVCModel* created = pdiagram->getNewObject(event->position().toPoint())) {
        if (DObject* object = qobject_cast<DObject*>(created))
            object->doLoadDefaults();
        pdiagram->setModified(true);
        Q_EMIT pdiagram->signalContentsChanged();
        setSize();
        update();
    }
}

DDiagramEditor::DDiagramEditor(DDiagram* diagram, QWidget* parent, char const* name, Qt::WindowFlags flags)
    : MVCEditor(diagram, parent, name, flags), pdiagram(diagram)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pscroll = new QScrollArea(this);
    pcanvas = new DDiagramEditorCanvas(diagram, pscroll);
    pscroll->setWidget(pcanvas);
    layout->addWidget(pscroll);
    if (diagram) {
        diagram->setDiagramEditor(this);
        setWindowTitle(diagram->getName());
    }
}

DDiagramEditor::~DDiagramEditor()
{
    // Another editor may have registered itself meanwhile, and its registration must stay.
    if (pdiagram && pdiagram->getDiagramEditor() == this)
        pdiagram->setDiagramEditor(nullptr);
}

void DDiagramEditor::slotExportHTML()
{
    if (pdiagram)
        pdiagram->slotExportHTML();
}

void DDiagramEditor::slotPrintReport()
{
    if (pdiagram)
        pdiagram->doPrintReport();
}
