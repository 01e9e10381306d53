/*
 * Drives a model's printed report into PDF files and reads them back with pdftotext and pdftoppm
 * to check order, margins, page breaks and pictures. A model subclass hands out short marked pages
 * and writes page requests and progress signals into one log, so a test can compare the exact
 * sequence of a run. Helpers turn a PDF into words with their boxes, or a page into an image whose
 * coloured columns and rows are measured. The last tests run the pmtool program as a separate
 * process and check its exit code, its messages and what stays in the folder. A report must be
 * ended or destroyed before its file is read.
 */
#include <gtest/gtest.h>

#include "ReportSupport.h"
#include "TestModel.h"

#include "DDiagramEditor.h"
#include "Diagnostics.h"
#include "MVCExportHTML.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

using testsupport::ProcessResult;

namespace {

// A model whose documentation pages are short marked texts, recording when
// each kind is asked for them and when progress is sent.
class PagesModel : public TestModel {
public:
    using TestModel::TestModel;

    // Holds page requests and, after listen(), progress signals in the order they happen. One list
    // for both is what lets a test prove how they interleave.
    QStringList log;
    // Pages per kind; a factory of the page text for the table pages.
    int pagesPerKind = 1;
    // When set, it makes one page for each normal table, and pagesPerKind no longer counts for the
    // tables. When empty, the tables get marked pages like the other kinds.
    std::function<QString(MVCModel*)> tablePage;

    // The summary and the object list are single texts, so only the first marked page is used,
    // whatever pagesPerKind says. With pagesPerKind at 0, value(0) gives an empty string instead
    // of failing.
    QString getExportModelDetails(MVCExportHTML*, bool textOnly) override
    {
        return marked(QStringLiteral("summary"), textOnly).value(0);
    }
    QString getExportObjectsList(MVCExportHTML*, bool textOnly) override
    {
        return marked(QStringLiteral("objects"), textOnly).value(0);
    }
    QStringList getExportTablesDetails(MVCExportHTML*, bool textOnly) override
    {
        if (!tablePage)
            return marked(QStringLiteral("tables"), textOnly);
        // Logged by hand because this path does not go through marked(). The entry stays plain
        // whatever textOnly is.
        log << QStringLiteral("tables");
        QStringList pages;
        for (MVCModel* table : getModels(QString(), QString(), QStringLiteral("PMTableNormal"), -1))
            pages << tablePage(table);
        return pages;
    }
    // These kinds differ only in the word given to marked(). The same word stands in the log entry
    // and in the page's mark, so the tests build both expectations from one list of kinds.
    QStringList getExportInheritancesDetails(MVCExportHTML*, bool t) override { return marked(QStringLiteral("derived"), t); }
    QStringList getExportViewsDetails(MVCExportHTML*, bool t) override { return marked(QStringLiteral("views"), t); }
    QStringList getExportProceduresDetails(MVCExportHTML*, bool t) override { return marked(QStringLiteral("procedures"), t); }
    QStringList getExportFunctionsDetails(MVCExportHTML*, bool t) override { return marked(QStringLiteral("functions"), t); }
    QStringList getExportTriggersDetails(MVCExportHTML*, bool t) override { return marked(QStringLiteral("triggers"), t); }
    QStringList getExportSequencesDetails(MVCExportHTML*, bool t) override { return marked(QStringLiteral("sequences"), t); }
    QStringList getExportDomainsDetails(MVCExportHTML*, bool t) override { return marked(QStringLiteral("domains"), t); }

    // Must be called before printing. Without it the log holds page requests only, since the
    // signals are not connected.
    void listen()
    {
        QObject::connect(this, &DDiagram::signalInitializeProgress, this,
                         [this](int total) { log << QStringLiteral("initialize %1").arg(total); });
        QObject::connect(this, &DDiagram::signalUpdateProgress, this, [this] { log << QStringLiteral("update"); });
        QObject::connect(this, &DDiagram::signalDoneProgress, this, [this] { log << QStringLiteral("done"); });
    }

private:
    // Logs one entry per request, not per page, and adds " (files)" when textOnly is false. An
    // expected entry without that ending therefore also proves that the print run asked for text
    // only. With kind "views" and pagesPerKind 2 the log gets "views" and the pages carry
    // "Markviews 1" and "Markviews 2".
    QStringList marked(QString const& kind, bool textOnly)
    {
        log << kind + (textOnly ? QString() : QStringLiteral(" (files)"));
        QStringList pages;
        // Counted from 1, so the marks match the numbers written out in the expectations.
        for (int i = 1; i <= pagesPerKind; ++i)
            pages << QStringLiteral("<H2>Mark%1 %2</H2><P>text of %1 page %2</P>").arg(kind).arg(i);
        return pages;
    }
};

std::unique_ptr<QPrinter> pdfPrinter(QString const& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // The name is only stored here. A path that cannot be written shows up when printing begins,
    // which the failure test relies on.
    printer->setOutputFileName(file);
    return printer;
}

// A word of pdftotext -bbox: its page (from 1) and its box in points.
struct Word {
    int page;
    // The y values grow downwards from the top of the page, so yMin is the upper edge of the word
    // and yMax the lower one.
    double xMin, yMin, xMax, yMax;
    QString text;
};

// Returns the words in the order pdftotext writes them. The height of each page overwrites the one
// before, so the caller gets the last page's height and must have pages of one size. If no page is
// found, pageHeight is left as it was, which is why callers start it at 0.
std::vector<Word> pdfWords(QString const& file, double* pageHeight)
{
    ProcessResult const result =
        testsupport::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // One pattern with two alternatives keeps page tags and words in document order. Groups 1 and
    // 2 belong to a page, groups 3 to 7 to a word. The word text is taken as written, so an entity
    // such as &amp; stays encoded.
    static QRegularExpression const pattern(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
                       "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    int page = 0;
    for (auto it = pattern.globalMatch(QString::fromUtf8(result.out)); it.hasNext();) {
        QRegularExpressionMatch const match = it.next();
        // Group 1 is empty when the word alternative matched, so this tells the two apart. The
        // page counter must go up before the words of that page are stored.
        if (!match.captured(1).isEmpty()) {
            ++page;
            *pageHeight = match.captured(2).toDouble();
            continue;
        }
        words.push_back({page, match.captured(3).toDouble(), match.captured(4).toDouble(), match.captured(5).toDouble(),
                         match.captured(6).toDouble(), match.captured(7)});
    }
    return words;
}

class ReportPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests below can use the
        // tools without asking again.
        if (!reporttest::hasPdfTools())
            GTEST_SKIP() << "pdftotext is missing (poppler-utils)";
    }
    // Declared before the model because members are initialised in this order and the model is
    // built with this container.
    std::unique_ptr<MVCContainer> project{new MVCContainer(nullptr, "Project")};
    PagesModel* model = new PagesModel(project.get());
    // Removed with its contents after each test, so file names may repeat between tests.
    QTemporaryDir folder;
};

TEST_F(ReportPrintTest, SummaryObjectListThenEveryKindsPagesEachOnItsOwnPageWithProgress)
{
    for (QString const& name : {QStringLiteral("orders"), QStringLiteral("items"), QStringLiteral("stock")})
        testcommon::addTable(model, name, {QStringLiteral("id"), QStringLiteral("total"), QStringLiteral("note")});
    // Two pages per kind show that progress moves once per page, not once per kind.
    model->pagesPerKind = 2;
    model->listen();
    QString const file = folder.filePath(QStringLiteral("report.pdf"));
    auto printer = pdfPrinter(file);
    ASSERT_TRUE(model->doPrintReport(printer.get()));

    // The expected total is taken from the model itself, with no filter on name or class, instead
    // of being written as a number.
    int const total = int(model->getModels(QString(), QString(), QString(), -1).size());
    // The first request comes after the progress is initialised, and each update comes after the
    // request for the page it counts.
    QStringList expected = {QStringLiteral("initialize %1").arg(total), QStringLiteral("summary"),
                            QStringLiteral("update"), QStringLiteral("objects"), QStringLiteral("update")};
    QStringList const kinds = {QStringLiteral("tables"),     QStringLiteral("derived"),   QStringLiteral("views"),
                               QStringLiteral("procedures"), QStringLiteral("functions"), QStringLiteral("triggers"),
                               QStringLiteral("sequences"),  QStringLiteral("domains")};
    // A kind is asked for once and then followed by an update for each of its two pages. If the
    // pages of several kinds were collected first and printed later, the requests would stand
    // together and this order would fail.
    for (QString const& kind : kinds)
        expected << kind << QStringLiteral("update") << QStringLiteral("update");
    expected << QStringLiteral("done");
    EXPECT_EQ(model->log, expected);
    // Every object counts, so the total is more than the updates.
    EXPECT_GT(total, 2 + 2 * int(kinds.size()));

    // The list has 2 + 8 * 2 = 18 marks, one for each printed page, in the order of the log.
    QStringList marks = {QStringLiteral("Marksummary 1"), QStringLiteral("Markobjects 1")};
    for (QString const& kind : kinds)
        marks << QStringLiteral("Mark%1 1").arg(kind) << QStringLiteral("Mark%1 2").arg(kind);
    // Equal sizes plus a matching mark at each index show that no page is shared, split or left
    // blank. The size check is an ASSERT because the loop reads pages by index.
    QStringList const pages = reporttest::pdfPages(file);
    ASSERT_EQ(pages.size(), marks.size());
    for (int i = 0; i < marks.size(); ++i)
        EXPECT_TRUE(pages.at(i).contains(marks.at(i))) << i << ": " << pages.at(i).toStdString();
}

TEST_F(ReportPrintTest, APrinterThatCannotBeginGetsTheMessageAndNothingElse)
{
    model->listen();
    // The parent folders do not exist, so the PDF cannot be opened when the printer begins.
    QString const file = folder.filePath(QStringLiteral("missing/folder/report.pdf"));
    auto printer = pdfPrinter(file);
    // Must exist before the print call, so that the message of that call is caught.
    Diagnostics::Capture capture;
    EXPECT_FALSE(model->doPrintReport(printer.get()));
    EXPECT_TRUE(capture.contains(QStringLiteral("Could not begin printing."))) << capture.texts().join('\n').toStdString();
    EXPECT_TRUE(capture.contains(QStringLiteral("Quillmere")));
    // An empty log means the failure comes before the first page request and before the progress
    // is initialised, so no progress is left without its end.
    EXPECT_EQ(model->log, QStringList());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReportPrintTest, TheEditorsPrinterAndMarginsAreUsed)
{
    // The editor is built on the model, which is how doPrintReport() without an argument finds a
    // printer. Compare the test without an editor.
    DDiagramEditor editor(model, nullptr, "editor");
    DDiagramEditorCanvas* canvas = editor.getContainer();
    ASSERT_NE(canvas, nullptr);
    QString const file = folder.filePath(QStringLiteral("editor.pdf"));
    canvas->getPrinter()->setOutputFormat(QPrinter::PdfFormat);
    canvas->getPrinter()->setPageSize(QPageSize(QPageSize::A4));
    canvas->getPrinter()->setOutputFileName(file);
    // The checks below tie the first value to the left margin and the third to the top one, in
    // millimetres. The two differ so that a swap would be noticed.
    canvas->setMargins(50, 20, 40, 20);
    model->doPrintReport();
    double height = 0;
    std::vector<Word> const words = pdfWords(file, &height);
    ASSERT_FALSE(words.empty());
    // A point is 1/72 inch and an inch is 25.4 mm, so one millimetre is about 2.83 points. The
    // left margin of 50 mm is then about 141.7 points and the top one of 40 mm about 113.4.
    double const mm = 72 / 25.4;
    EXPECT_NEAR(words.front().xMin, 50 * mm, 1 * mm);
    // The tolerance is 8 mm here against 1 mm on the left, because the top of a heading's word box
    // need not sit right on the margin.
    EXPECT_NEAR(words.front().yMin, 40 * mm, 8 * mm);
    EXPECT_EQ(words.front().text, QStringLiteral("Marksummary"));
}

TEST_F(ReportPrintTest, TheEditorsPrintCommandPrintsTheModelsReport)
{
    DDiagramEditor editor(model, nullptr, "editor");
    QString const file = folder.filePath(QStringLiteral("command.pdf"));
    QPrinter* printer = editor.getContainer()->getPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    // Connected before the slot is called, so that the final "done" is seen. Only the end of the
    // run and the first page are checked here, as the full order has its own test.
    model->listen();
    editor.slotPrintReport();
    EXPECT_TRUE(model->log.contains(QStringLiteral("done"))) << model->log.join(' ').toStdString();
    QStringList const pages = reporttest::pdfPages(file);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Marksummary 1"))) << pages.first().toStdString();
}

TEST_F(ReportPrintTest, WithoutAnEditorNothingIsPrinted)
{
    model->listen();
    Diagnostics::Capture capture;
    // No printer is passed and no editor was made for this model, so the call has nowhere to
    // print. It must say so and return before asking for a page.
    model->doPrintReport();
    EXPECT_EQ(model->log, QStringList());
    EXPECT_TRUE(capture.contains(QStringLiteral("no editor")));
}

// No word crosses the top or bottom edge of the printable area: a line cut
// where the page ends shows there, part on one page and part on the next.
// (Glyphs wholly outside the area are clipped away and never show.)
void expectNoLineCut(QString const& file, double margin)
{
    double height = 0;
    std::vector<Word> const words = pdfWords(file, &height);
    // Without words the loop below would pass with nothing checked. An ASSERT in a helper returns
    // from the helper only, and the calling test goes on.
    ASSERT_FALSE(words.empty());
    int crossing = 0;
    // Both edges are in points from the top of the page. With a margin of 42.5 on a page 842 high
    // they are 42.5 and 799.5.
    for (double const edge : {margin, height - margin}) {
        for (Word const& word : words) {
            // A word counts when it reaches more than half a point past the edge on both sides,
            // which leaves room for rounding. At an edge of 42.5 a word from 40 to 50 crosses, and
            // one from 42.3 to 52 does not. The counter stands last in the condition, so it goes
            // up for real crossings only, and the limit of 5 shortens the output but not the
            // count.
            if (word.yMin < edge - 0.5 && word.yMax > edge + 0.5 && ++crossing <= 5)
                ADD_FAILURE() << "page " << word.page << ": '" << word.text.toStdString() << "' at " << word.yMin
                              << "-" << word.yMax << " crosses " << edge;
        }
    }
    EXPECT_EQ(crossing, 0);
}

// The words that show: wholly inside the printable area.
QSet<QString> shownWords(QString const& file, double margin)
{
    double height = 0;
    QSet<QString> shown;
    // The range is evaluated before the first pass, so height is already set when the words are
    // compared with it. Entries look like "3 t007", so the same word on two pages gives two
    // entries.
    for (Word const& word : pdfWords(file, &height))
        if (word.yMin >= margin - 0.5 && word.yMax <= height - margin + 0.5)
            shown.insert(QString::number(word.page) + QLatin1Char(' ') + word.text);
    return shown;
}

TEST_F(ReportPrintTest, TwoHundredTablesPrintWithNoLineCutAtAPageEnd)
{
    // The number is padded to three digits, t000 to t199, so no name is the beginning of another
    // and the page factory can read it back.
    for (int i = 0; i < 200; ++i)
        testcommon::addTable(model, QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')));
    // Pages of the shape of a table page, of many lengths, some over pages.
    model->tablePage = [](MVCModel* table) {
        // Everything on the page follows from the number in the name, so the run is the same each
        // time. Table t013 has 5 + 91 % 70 = 26 rows and 13 % 11 = 2 comment lines.
        int const i = table->getName().mid(1).toInt();
        // The remainder takes the values 0, 7 and so on up to 63, so a table has 5 to 68 rows.
        int const rows = 5 + (i * 7) % 70;
        // The comment's length moves the rows up and down the pages.
        QString page = QStringLiteral("<H2> Table %1</H2>\n<HR>\n<DL>\n<PRE> Comment \n%2</PRE>\n"
                                      "</DL><TABLE BORDER=\"1\" WIDTH=\"100%\" CELLPADDING=\"3\" CELLSPACING=\"0\">"
                                      "<TR><TH COLSPAN=\"2\"><B>Columns</B></TH></TR>\n")
                           .arg(table->getName(), QStringLiteral(" comment line\n").repeated(i % 11));
        for (int r = 0; r < rows; ++r) {
            page += QStringLiteral("<TR><TD>col%1</TD><TD>").arg(r);
            // One row in nine is made several lines high, and which one shifts with the table, so
            // that page ends meet rows of different heights. In t013 these are rows 4, 13 and 22,
            // each with 1 + 13 % 4 = 2 copies of the text.
            if (r % 9 == i % 9)
                page += QStringLiteral("a long comment that wraps over several lines of the cell, ").repeated(1 + i % 4);
            else
                page += QStringLiteral("INTEGER NOT NULL");
            page += QStringLiteral("</TD></TR>\n");
        }
        return page + QStringLiteral("</TABLE>\n");
    };
    QString const file = folder.filePath(QStringLiteral("tables.pdf"));
    auto printer = pdfPrinter(file);
    ASSERT_TRUE(model->doPrintReport(printer.get()));
    // 15 mm in points, about 42.5. It has to agree with the margin the report uses when no editor
    // sets one.
    double const margin = 15 * 72 / 25.4;
    expectNoLineCut(file, margin);
    // Every table's heading and every row show.
    QSet<QString> texts;
    // Cuts off the page number before the first space, "3 t007" becoming "t007", because it does
    // not matter on which page a word stands.
    for (QString const& shown : shownWords(file, margin))
        texts.insert(shown.section(QLatin1Char(' '), 1));
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(texts.contains(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')))) << i;
    // 68 is the greatest row count, reached by tables such as t009 with 5 + 63, so the names in
    // use run from col0 to col67.
    for (int r = 0; r < 68; ++r)
        EXPECT_TRUE(texts.contains(QStringLiteral("col%1").arg(r))) << r;
}

TEST_F(ReportPrintTest, AWrappedLineLongerThanAPageBreaksBetweenItsLines)
{
    QString const file = folder.filePath(QStringLiteral("lines.pdf"));
    reporttest::RecordingReport report(model, file);
    ASSERT_TRUE(report.Begin());
    // The short lines move the long paragraph away from the top of the page, so that it starts
    // part way down.
    for (int i = 0; i < 30; ++i)
        report.PrintLine(QStringLiteral("line %1").arg(i), true, false);
    // 300 copies of seven words make one paragraph of 2100 words, which has to break inside
    // itself. The short line after the newline shows that the text is printed to its end.
    report.PrintLine(QStringLiteral("words of a comment that goes on ").repeated(300) + QStringLiteral("\nlast"), true,
                     true);
    // The PDF is complete only after the report has ended, so this must come before pdfWords reads
    // the file.
    report.End();
    EXPECT_GT(report.getPageNumber(), 1);
    // Lines are not clipped: every word stands inside the printable area.
    double const margin = 15 * 72 / 25.4;
    double height = 0;
    std::vector<Word> const words = pdfWords(file, &height);
    ASSERT_FALSE(words.empty());
    for (Word const& word : words)
        EXPECT_TRUE(word.yMin >= margin - 0.5 && word.yMax <= height - margin + 0.5)
            << "page " << word.page << ": '" << word.text.toStdString() << "' at " << word.yMin;
    // The words come in reading order, so the final one must be the text after the newline.
    EXPECT_EQ(words.back().text, QStringLiteral("last"));
}

TEST_F(ReportPrintTest, RegisteredPicturesShowInPrintedHtml)
{
    QPixmap red(120, 60);
    red.fill(Qt::red);
    // Registered with a plain space, while the HTML below asks for it with %20. The picture shows
    // only if the source is decoded before it is looked up.
    VTLReport::setPixmap(QStringLiteral("pics/red box.png"), red);
    QString const file = folder.filePath(QStringLiteral("picture.pdf"));
    {
        // The report lives in this inner block so that it is destroyed, and the PDF completed,
        // before pdftoppm opens the file.
        reporttest::RecordingReport report(model, file);
        ASSERT_TRUE(report.Begin());
        report.printHTML(QStringLiteral("<p>above</p><img src=\"pics/red%20box.png\"><p>below</p>"), true, true);
    }
    // With -singlefile the output is named page.png, with no page number added, so the name is
    // known in advance.
    ProcessResult const render = testsupport::run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("48"),
                                     QStringLiteral("-singlefile"), file, folder.filePath(QStringLiteral("page"))});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    QImage const page(folder.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    int redPixels = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            QColor const c = page.pixelColor(x, y);
            // Limits instead of an exact red, because rendering may blend the colour a little. At
            // 60 x 30 = 1800 expected pixels the checks accept more than 900 and fewer than 3600.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++redPixels;
        }
    // 120 x 60 screen pixels at 48 dpi: about 60 x 30.
    EXPECT_GT(redPixels, 60 * 30 / 2);
    EXPECT_LT(redPixels, 60 * 30 * 2);
}

TEST_F(ReportPrintTest, ARightAlignedPictureKeepsItsRightEdge)
{
    // White with a one-pixel red border on the right, as a box picture's frame.
    QImage edge(120, 60, QImage::Format_RGB32);
    edge.fill(Qt::white);
    // Only the last column is red, so a picture cut or shifted by that one column loses its red
    // entirely.
    for (int y = 0; y < edge.height(); ++y)
        edge.setPixelColor(edge.width() - 1, y, Qt::red);
    VTLReport::setPixmap(QStringLiteral("pics/edge.png"), QPixmap::fromImage(edge));
    QString const file = folder.filePath(QStringLiteral("edge.pdf"));
    {
        reporttest::RecordingReport report(model, file);
        ASSERT_TRUE(report.Begin());
        // The style gives the picture's own size, so it is not meant to be scaled, and right
        // alignment puts the red column at the edge of the printable area.
        report.printHTML(QStringLiteral("<div style=\"text-align: right;\"><img src=\"pics/edge.png\" "
                                        "style=\"width: 120px; height: 60px;\" align=\"middle\"><br></div>"),
                         true, true);
    }
    ProcessResult const render = testsupport::run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                     QStringLiteral("-singlefile"), file, folder.filePath(QStringLiteral("edge"))});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    QImage const page(folder.filePath(QStringLiteral("edge.png")));
    ASSERT_FALSE(page.isNull());
    // Counts rows, not pixels, since the width of such a thin line depends on rendering. At 150
    // dots one screen pixel is about 1.6 dots wide.
    int redRows = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = page.width() / 2; x < page.width(); ++x) {
            QColor const c = page.pixelColor(x, y);
            // The lower limit for red, 140 instead of 200, allows for a thin line that comes out
            // darker. The search covers the right half of the page only, where the edge must be.
            if (c.red() > 140 && c.green() < 60 && c.blue() < 60) {
                ++redRows;
                // One red pixel is enough for a row, and leaving the loop keeps the row from being
                // counted twice.
                break;
            }
        }
    // 60 screen pixels at 150 dpi: about 94 rows.
    EXPECT_GT(redRows, 60);
}

// The page as a picture at 150 dots per inch.
QImage renderPage(QString const& file, int page, QTemporaryDir const& folder)
{
    // The page number is part of the name, so rendering several pages of one file does not
    // overwrite an earlier image.
    QString const base = folder.filePath(QStringLiteral("page%1").arg(page));
    ProcessResult const render = testsupport::run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), file, base});
    // A null image stands for a failed run, and callers check isNull() before measuring. The
    // ending .png is added by pdftoppm itself, so it is missing from the base name.
    return render.exitCode == 0 ? QImage(base + QStringLiteral(".png")) : QImage();
}

// The columns and rows of a page that hold a pixel of the colour.
struct Extent {
    // Counts columns that hold the colour, so gaps are left out. For two separate borders it is
    // much smaller than right - left + 1.
    int columns = 0;
    int rows = 0;
    // Both stay at -1 when the colour is not on the page.
    int left = -1;
    int right = -1;
};

Extent colourExtent(QImage const& page, QColor const& colour)
{
    Extent extent;
    std::vector<bool> rows(page.height(), false);
    for (int x = 0; x < page.width(); ++x) {
        bool column = false;
        for (int y = 0; y < page.height(); ++y) {
            QColor const c = page.pixelColor(x, y);
            // A difference below 60 in each channel accepts slight blending, yet keeps the pure
            // red, green and blue of the test pictures apart.
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60) {
                column = true;
                // Rows are only marked here and counted at the end, because the scan goes column
                // by column and meets the same row many times.
                rows[y] = true;
            }
        }
        if (column) {
            ++extent.columns;
            // The scan runs from left to right, so the last hit stays as the right end, while the
            // left end is set by the first hit only.
            extent.right = x;
            if (extent.left < 0)
                extent.left = x;
        }
    }
    extent.rows = int(std::count(rows.begin(), rows.end(), true));
    return extent;
}

// A picture as the page writers show it, right-aligned at its size.
QString pictureElement(QString const& name, QSize const& size)
{
    // The name goes into the HTML as it is, so a caller must pass it already encoded, for instance
    // without spaces.
    return QStringLiteral("<div style=\"text-align: right;\"><img src=\"%1\" style=\"width: %2px; height: %3px;\" "
                          "align=\"middle\"><br></div>")
        .arg(name)
        .arg(size.width())
        .arg(size.height());
}

TEST_F(ReportPrintTest, APictureWiderThanThePageIsScaledDownToItsWidth)
{
    // Green with thick red borders left and right.
    QImage wide(3000, 200, QImage::Format_RGB32);
    wide.fill(Qt::green);
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < 12; ++x) {
            // The borders are 12 pixels thick so that they survive the scaling. If 3000 pixels
            // shrink to 1060, 12 become about 4, while a single one would be lost in blending.
            wide.setPixelColor(x, y, Qt::red);
            wide.setPixelColor(wide.width() - 1 - x, y, Qt::red);
        }
    VTLReport::setPixmap(QStringLiteral("pics/wide.png"), QPixmap::fromImage(wide));
    QString const file = folder.filePath(QStringLiteral("wide.pdf"));
    {
        reporttest::RecordingReport report(model, file);
        ASSERT_TRUE(report.Begin());
        report.printHTML(QStringLiteral("<p>above</p>") + pictureElement(QStringLiteral("pics/wide.png"), wide.size()),
                         true, true);
    }
    QImage const page = renderPage(file, 1, folder);
    ASSERT_FALSE(page.isNull());
    // Inside the 15 mm margins of a 150 dpi page, and whole: red at both ends.
    int const margin = int(15 / 25.4 * 150);
    Extent const red = colourExtent(page, Qt::red);
    Extent const green = colourExtent(page, Qt::green);
    EXPECT_GE(red.left, margin - 2);
    EXPECT_LE(red.right, page.width() - margin + 2);
    // The lower bound on the span shows that the picture fills the area's width and was not made
    // smaller than needed.
    EXPECT_GT(red.right - red.left, page.width() - 2 * margin - 10);
    // Green strictly between the red ends shows that both borders are there and nothing was cut
    // off at the sides.
    EXPECT_GT(green.left, red.left);
    EXPECT_LT(green.right, red.right);
    // The ratio is kept: 3000 x 200 over the area's width.
    double const height = (red.right - red.left + 1) * 200.0 / 3000;
    // Green fills the full height of the picture, so its rows give the height. A span of 1060
    // pixels gives 1060 * 200 / 3000, about 71 rows.
    EXPECT_NEAR(green.rows, height, 3);
}

TEST_F(ReportPrintTest, APictureTallerThanAPageFitsOnOnePage)
{
    // Green with a red band at the top and a blue band at the bottom.
    QImage tall(300, 4000, QImage::Format_RGB32);
    tall.fill(Qt::green);
    // Each band takes 40 of 4000 rows, one percent, so on a picture scaled to 1500 rows it still
    // has about 15.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < tall.width(); ++x) {
            tall.setPixelColor(x, y, Qt::red);
            tall.setPixelColor(x, tall.height() - 1 - y, Qt::blue);
        }
    VTLReport::setPixmap(QStringLiteral("pics/tall.png"), QPixmap::fromImage(tall));
    QString const file = folder.filePath(QStringLiteral("tall.pdf"));
    {
        reporttest::RecordingReport report(model, file);
        ASSERT_TRUE(report.Begin());
        // Text before and after shows that the picture neither needs to be the first thing printed
        // nor swallows what follows it.
        report.printHTML(QStringLiteral("<p>above</p>") + pictureElement(QStringLiteral("pics/tall.png"), tall.size()) +
                             QStringLiteral("<p>below</p>"),
                         true, true);
    }
    QStringList const pages = reporttest::pdfPages(file);
    int whole = 0;
    // Pages count from 1 for pdftoppm. Each one is looked at, so the test does not fix on which
    // page the picture lands.
    for (int i = 1; i <= pages.size(); ++i) {
        QImage const page = renderPage(file, i, folder);
        ASSERT_FALSE(page.isNull()) << i;
        Extent const red = colourExtent(page, Qt::red);
        Extent const blue = colourExtent(page, Qt::blue);
        // Top and bottom bands on one page mean the picture is whole there. A picture split over
        // pages would show red on one and blue on another, and the count would stay at 0.
        if (red.rows > 0 && blue.rows > 0) {
            ++whole;
            // The ratio is kept.
            Extent const green = colourExtent(page, Qt::green);
            // The three colours lie above each other, so their rows add up to the height of the
            // picture. The expected ratio is 300 / 4000 = 0.075, for example 112 columns to 1500
            // rows.
            double const rows = green.rows + red.rows + blue.rows;
            EXPECT_NEAR(green.columns / rows, 300.0 / 4000, 0.01) << i;
        }
    }
    EXPECT_EQ(whole, 1);
    // The pages are joined because the text may follow the picture or stand on a page after it.
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("below")));
}

// ---- pmtool print -------------------------------------------------------------------

ProcessResult pmtool(QStringList const& arguments)
{
    // PM_PMTOOL must be defined by the build as a string literal with the program's path.
    return testsupport::run(QStringLiteral(PM_PMTOOL), arguments);
}

QString example()
{
    return QStringLiteral(PM_FIXTURES_DIR) + QStringLiteral("/../../examples/shop-sqlite.pmx");
}

TEST_F(ReportPrintTest, PmtoolPrintsTheExampleIntoAPdfAndLeavesNothingElse)
{
    QString const out = folder.filePath(QStringLiteral("shop.pdf"));
    ProcessResult const result = pmtool({QStringLiteral("print"), example(), out});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(testsupport::readFile(out).startsWith("%PDF"));
    // Hidden files are listed too, so a temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("shop.pdf")});
    // A file created for its owner alone would fail here, so the finished report must carry wider
    // permissions than a private temporary file has.
    EXPECT_TRUE(QFileInfo(out).permissions() & QFileDevice::ReadOther);
}

TEST_F(ReportPrintTest, PmtoolPrintReplacesTheFileALinkNamesAndKeepsItsPermissions)
{
    QString const real = folder.filePath(QStringLiteral("real.pdf"));
    testsupport::writeFile(real, "old");
    // Owner-only rights differ from what the test above expects of a new report, so it shows
    // whether the old file's rights are kept.
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    QString const link = folder.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(real, link));
    ProcessResult const result = pmtool({QStringLiteral("print"), example(), link});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // The link must still be a link afterwards. Replacing the path as given would put a plain file
    // in its place and leave the real one old.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(testsupport::readFile(real).startsWith("%PDF"));
    // The mask picks the bits of interest. Equality then means the user can still read and write,
    // and neither group nor others gained the right to read.
    EXPECT_EQ(QFileInfo(real).permissions() & (QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadUser | QFile::WriteUser);
    // entryList sorts by name by default, so the order of the two names is fixed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("link.pdf"), QStringLiteral("real.pdf")}));
}

// In bash -c the words after the script become $0, $1 and $2, here the program, the model and the
// PDF. The exec keeps both the limit and the ignored signal for pmtool. The limit of 16 blocks of
// 1024 bytes must be smaller than the example's report, or the write would succeed.
TEST_F(ReportPrintTest, PmtoolPrintCutShortByAFileSizeLimitKeepsTheOldReport)
{
    QString const out = folder.filePath(QStringLiteral("shop.pdf"));
    testsupport::writeFile(out, "old report");
    // The limit stops the write part way; the ignored signal turns it into
    // failed writes, as a full disk would.
    ProcessResult const result = testsupport::run(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 16; exec \"$0\" print \"$1\" \"$2\""),
         QStringLiteral(PM_PMTOOL), example(), out});
    EXPECT_EQ(result.exitCode, 2) << result.err.constData();
    EXPECT_TRUE(result.err.contains("cannot be written")) << result.err.constData();
    // The old bytes survive only if the new report is not written straight over them, but put in
    // place after it was written in full.
    EXPECT_EQ(testsupport::readFile(out), QByteArray("old report"));
    // The partly written data must be gone as well, hidden files included.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("shop.pdf")});
}

TEST_F(ReportPrintTest, PmtoolPrintFailures)
{
    struct Case {
        char const* label;
        QStringList arguments;
        // Looked for as a part of the error output. An empty text is found in any output, so such
        // a case checks the exit code only.
        char const* message;
    };
    // Kept in a variable because its absence is checked again after the loop.
    QString const unwritable = folder.filePath(QStringLiteral("no/such/folder/out.pdf"));
    Case const cases[] = {
        {"unwritable", {QStringLiteral("print"), example(), unwritable}, "Could not begin printing."},
        {"folder", {QStringLiteral("print"), example(), folder.path()}, "is a directory"},
        {"no model", {QStringLiteral("print"), folder.filePath(QStringLiteral("none.pmx")), folder.filePath(QStringLiteral("x.pdf"))}, ""},
        {"one argument", {QStringLiteral("print"), example()}, "give the model file and the PDF file"},
    };
    for (Case const& c : cases) {
        ProcessResult const result = pmtool(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.label;
        EXPECT_TRUE(result.err.contains(c.message)) << c.label << ": " << result.err.constData();
    }
    EXPECT_FALSE(QFile::exists(unwritable));
    // Checked once after the four runs, so a file left by one of them is found, such as x.pdf from
    // the run without a model.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ReportPrintTest, PmtoolNamesPrintInItsUsage)
{
    ProcessResult const result = pmtool({QStringLiteral("--help")});
    // The usage is expected on standard output, not among the errors.
    EXPECT_TRUE(result.out.contains("pmtool print FILE OUT.pdf")) << result.out.constData();
}

} // namespace
