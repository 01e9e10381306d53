#pragma once

#include "PMDiagramExport.h"
#include "MVCEditor.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class DDiagram;
class QPrinter;
class QScrollArea;

// The drawing surface of a diagram editor: paints the diagram's objects and
// turns clicks in a draw mode into new objects.
class PMDIAGRAM_EXPORT DDiagramEditorCanvas : public QWidget {
    Q_OBJECT

public:
    explicit DDiagramEditorCanvas(DDiagram* diagram, QWidget* parent = nullptr);
    ~DDiagramEditorCanvas() override;

    // Grows the surface to hold every object plus a margin.
    void setSize();
    // Rounds the surface up to whole pages.
    void ensurePages();
    DDiagram* getDiagram() const { return pdiagram.data(); }
    // The zoom factor the canvas draws with (x and y alike).
    double getZoom() const { return dZoom; }
    void setZoom(double zoom) { dZoom = zoom; }
    // The whole surface as a picture, at full scale.
    QPixmap doCreatePixmap();

    // The printer of the diagram's reports, kept between print jobs, and
    // the page margins in millimetres.
    QPrinter* getPrinter();
    double getMarginLeft() const { return dMarginLeft; }
    double getMarginRight() const { return dMarginRight; }
    double getMarginTop() const { return dMarginTop; }
    double getMarginBottom() const { return dMarginBottom; }
    void setMargins(double left, double right, double top, double bottom);
    // Lets the user set up the printer; false when cancelled. Where no window
    // can be shown it answers true and keeps the printer as it is.
    bool PrintSetup();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<DDiagram> pdiagram;
    double dZoom = 1.0;
    std::unique_ptr<QPrinter> pprinter;
    double dMarginLeft = 15;
    double dMarginRight = 15;
    double dMarginTop = 15;
    double dMarginBottom = 15;
};

// The editor window of a diagram: the canvas in a scroll area.
class PMDIAGRAM_EXPORT DDiagramEditor : public MVCEditor {
    Q_OBJECT

public:
    DDiagramEditor(DDiagram* diagram, QWidget* parent, char const* name, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DDiagramEditor() override;

    DDiagram* getDDiagram() const { return pdiagram.data(); }
    DDiagramEditorCanvas* getContainer() const { return pcanvas; }

public Q_SLOTS:
    virtual void slotExportHTML();
    virtual void slotPrintReport();

private:
    QPointer<DDiagram> pdiagram;
    QScrollArea* pscroll = nullptr;
    DDiagramEditorCanvas* pcanvas = nullptr;
};
