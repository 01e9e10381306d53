/*
 * Prints VTLReport output to a PDF in a temporary folder and judges it by page number, cursor
 * position and file size. A test builds its report on the fixture's printer, then goes through
 * Begin, the printing calls and End in that order. Pictures sit in a static store under a name
 * that HTML can use as an image source. That store is shared by the tests, so byte counts are
 * compared as differences.
 */
#include "VTLReport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

namespace {

class ReportTest : public ::testing::Test {
protected:
    // Declared before the printer, so it is destroyed after it and the folder outlasts the printer
    // that writes into it.
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};

    void SetUp() override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
};

TEST_F(ReportTest, BeginFailsWithoutAPrinterOrAWritableOutput)
{
    // With a null printer Begin fails, and PrintLine and End must then return with nothing to draw
    // on.
    VTLReport none(nullptr);
    EXPECT_FALSE(none.Begin());
    none.PrintLine(QStringLiteral("ignored"), true, false);
    none.End();

    // The folder missing/dir does not exist, so the PDF cannot be created; Begin has to notice and
    // leave the page number at 0.
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/dir/report.pdf")));
    VTLReport report(&printer);
    EXPECT_FALSE(report.Begin());
    EXPECT_EQ(report.getPageNumber(), 0);
}

TEST_F(ReportTest, TheReportPrintsOnTheWholeSheetAndLeavesThePrintersMarginsAlone)
{
    // Four different values, none of them 15, so a report that used the printer's margins would
    // put its cursor elsewhere.
    QMarginsF const margins(30, 25, 20, 35);
    printer.setPageMargins(margins, QPageLayout::Millimeter);
    VTLReport report(&printer);
    ASSERT_TRUE(report.Begin());
    // The report's own margins (15 mm) count from the sheet's edge.
    EXPECT_EQ(report.getPainter()->device()->width(), printer.paperRect(QPrinter::DevicePixel).toRect().width());
    // At 1200 dots per inch, for example, 15 / 25.4 * 1200 is 708.66, which int cuts to 708.
    EXPECT_EQ(report.getCursor().x(), int(15 / 25.4 * printer.resolution()));
    report.PrintLine(QStringLiteral("line"), true, false);
    report.End();
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), margins);
}

TEST_F(ReportTest, LinesMoveTheCursorAndBreakPages)
{
    VTLReport report(&printer);
    report.setMarginTop(20);
    report.setMarginLeft(10);
    ASSERT_TRUE(report.Begin());
    EXPECT_FALSE(report.Begin()); // already printing
    QPoint const top = report.getCursor();
    EXPECT_GT(top.y(), 0);
    EXPECT_GT(top.x(), 0);

    // With false as the second argument the line stays open: x moves right and y stays. The next
    // call passes true, which ends the line and takes x back to the left margin.
    report.PrintLine(QStringLiteral("Label"), false, false);
    EXPECT_EQ(report.getCursor().y(), top.y());
    EXPECT_GT(report.getCursor().x(), top.x());
    report.PrintLine(QStringLiteral(" value"), true, false);
    int const lineHeight = report.getCursor().y() - top.y();
    EXPECT_GT(lineHeight, 0);
    EXPECT_EQ(report.getCursor().x(), top.x());

    // A wrapped long text takes several lines.
    report.PrintLine(QString(2000, QLatin1Char('w')).replace(QStringLiteral("wwwww"), QStringLiteral("word ")), true,
                     true);
    // The text is 400 five-letter groups. The distance from the top includes the first line, so
    // the wrapped text itself must take more than two line heights.
    EXPECT_GT(report.getCursor().y() - top.y(), 3 * lineHeight);

    for (int i = 0; i < 200; ++i)
        report.PrintLine(QStringLiteral("line %1").arg(i), true, false);
    EXPECT_GE(report.getPageNumber(), 2);
    report.End();
    EXPECT_FALSE(report.isActive());
    EXPECT_GT(QFile(printer.outputFileName()).size(), 0);
}

TEST_F(ReportTest, HtmlStartsOnANewPageAndRunsOverPages)
{
    QPixmap picture(40, 20);
    picture.fill(Qt::green);
    VTLReport::setPixmap(QStringLiteral("pics/preview.png"), picture);
    VTLReport report(&printer);
    ASSERT_TRUE(report.Begin());
    report.printHTML(QStringLiteral("<h1>Summary</h1><img src=\"pics/preview.png\">"), true, true);
    EXPECT_EQ(report.getPageNumber(), 1); // at the top: no new page
    int const afterFirst = report.getCursor().y();
    report.printHTML(QStringLiteral("<p>second</p>"), true, true);
    EXPECT_EQ(report.getPageNumber(), 2);
    // The cursor counts from the top of the new page; a position carried on from page 1 would be
    // larger.
    EXPECT_LT(report.getCursor().y(), afterFirst + 1000);

    QString rows;
    for (int i = 0; i < 300; ++i)
        rows += QStringLiteral("<p>row %1</p>").arg(i);
    // False continues on page 2, so reaching page 4 takes at least two automatic page breaks.
    report.printHTML(rows, false, true);
    EXPECT_GE(report.getPageNumber(), 4);
    report.drawPixmap(picture);
    report.End();
}

TEST_F(ReportTest, RegisteredPicturesComeBackAsTheyWereAndAreKeptCompressed)
{
    // A box picture: white, a frame, a line of text, a translucent corner.
    QImage box(200, 300, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::white);
    {
        // The block ends the painter before the image is turned into a pixmap.
        QPainter painter(&box);
        painter.drawRect(0, 0, 199, 299);
        painter.drawText(10, 20, QStringLiteral("orders"));
        painter.fillRect(150, 250, 40, 40, QColor(0, 0, 255, 100));
    }
    QPixmap const picture = QPixmap::fromImage(box);
    qint64 const before = VTLReport::getPixmapBytes();
    for (int i = 0; i < 50; ++i)
        VTLReport::setPixmap(QStringLiteral("pics/box%1.png").arg(i), picture);
    qint64 const held = VTLReport::getPixmapBytes() - before;
    EXPECT_GT(held, 0);
    // Raw, a picture takes 200 * 300 * 4 = 240000 bytes. The limit for all 50 is 600000, or 12000
    // each.
    EXPECT_LT(held, 50 * 200 * 300 * 4 / 20);

    QPixmap const back = VTLReport::getPixmap(QStringLiteral("pics/box7.png"));
    ASSERT_EQ(back.size(), picture.size());
    // Image comparison also looks at the pixel format, so both sides are converted to the same
    // one.
    EXPECT_EQ(back.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_TRUE(VTLReport::getPixmap(QStringLiteral("pics/none.png")).isNull());

    // A later registration replaces the earlier one and its bytes.
    QPixmap small(10, 10);
    small.fill(Qt::red);
    VTLReport::setPixmap(QStringLiteral("pics/box7.png"), small);
    EXPECT_EQ(VTLReport::getPixmap(QStringLiteral("pics/box7.png")).size(), QSize(10, 10));
    EXPECT_LT(VTLReport::getPixmapBytes() - before, held);
    VTLReport::setPixmap(QStringLiteral("pics/box8.png"), QPixmap());
    EXPECT_TRUE(VTLReport::getPixmap(QStringLiteral("pics/box8.png")).isNull());
}

TEST_F(ReportTest, MarginsThatLeaveNoRoomPrintNothingAndReturn)
{
    VTLReport report(&printer);
    // Taken as millimetres, 200 + 200 exceeds A4's height of 297, so no page can hold a line and
    // breaking pages would never help.
    report.setMarginTop(200);
    report.setMarginBottom(200);
    ASSERT_TRUE(report.Begin());
    report.printHTML(QStringLiteral("<p>one</p><p>two</p>"), true, true);
    report.printHTML(QStringLiteral("<p>three</p>"));
    EXPECT_EQ(report.getPageNumber(), 1);
    report.End();
}

} // namespace
