#pragma once

#include "PMVTLExport.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QPrinter;

// Prints lines, HTML texts and pictures onto a printer, page after page.
// Margins are in millimetres; the cursor is in device pixels.
class PMVTL_EXPORT VTLReport {
public:
    explicit VTLReport(QPrinter* printer);
    virtual ~VTLReport();

    VTLReport(VTLReport const&) = delete;
    VTLReport& operator=(VTLReport const&) = delete;

    // Starts the print job at the top of page 1; false when it cannot begin
    // (no printer, or the printer refuses).
    virtual bool Begin();
    virtual void End();
    // Prints text at the cursor. newLine moves the cursor to the start of the
    // next line afterwards; wrap breaks a long text into lines of the page
    // width. A line that does not fit the page goes onto a new page.
    virtual void PrintLine(QString const& text, bool newLine, bool wrap);
    // Prints an HTML text over as many pages as it needs; a page ends between
    // two lines of text. newPage starts it on a fresh page unless the cursor
    // is at the top; advance moves the cursor below the text.
    virtual void printHTML(QString const& html, bool newPage, bool advance);
    virtual void printHTML(QString const& html);
    virtual void setFont(QFont const& font);
    virtual void setCursor(QPoint const& point);
    // Prints the picture at the cursor (a pixel of a 96 dpi screen), scaled
    // down to the page.
    virtual void drawPixmap(QPixmap const& pixmap);

    // The page margins; a cursor still at the start of the page's area moves
    // with them.
    void setMarginLeft(double mm) { doSetMargin(&marginLeft, mm); }
    void setMarginRight(double mm) { doSetMargin(&marginRight, mm); }
    void setMarginTop(double mm) { doSetMargin(&marginTop, mm); }
    void setMarginBottom(double mm) { doSetMargin(&marginBottom, mm); }

    QPainter* getPainter() { return &painter; }
    QPrinter* getPrinter() const { return pprinter; }
    QPoint getCursor() const { return cursor; }
    // Pages begun so far (0 before Begin()).
    int getPageNumber() const { return nPage; }
    bool isActive() const { return painter.isActive(); }

    // Pictures that HTML texts name in <img src="name">, for every report
    // (also found through the name percent-encoded).
    static void setPixmap(QString const& name, QPixmap const& pixmap);
    // The picture registered under name, or a null pixmap.
    static QPixmap getPixmap(QString const& name);
    // The bytes the registered pictures take (they are kept as PNG).
    static qint64 getPixmapBytes();

protected:
    // Ends the page and starts the next; the cursor goes to the top margin.
    virtual void newPage();
    // The printable area inside the margins, in device pixels.
    QRect getArea() const;

private:
    int toPixels(double mm) const;
    void doSetMargin(double* margin, double mm);

    QPrinter* pprinter;
    QPainter painter;
    QPoint cursor;
    int nPage = 0;
    double marginLeft = 15;
    double marginRight = 15;
    double marginTop = 15;
    double marginBottom = 15;
};
