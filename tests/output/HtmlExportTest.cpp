/*
 * Runs the HTML export of a model and compares the result with expected texts, file lists and
 * pictures. The helpers at the top rebuild the fixed pages character by character, and the fixture
 * supplies a model with fixed properties and a temporary folder. Tests either run doExportHTML
 * into that folder or call the single page operations with an export context, whose text-only flag
 * yields the same texts without files. The context also hands out the page file names, so a list
 * and the pages it links to have to share one. Later tests cover failing writes, the directory
 * dialog, hostile or overlong names and the pictures folder.
 */
#include <gtest/gtest.h>

#include "HtmlExportModel.h"
#include "HtmlLinks.h"

#include "DDiagramEditor.h"
#include "Diagnostics.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

// Has to stay above indexPage: both are built at program start in the order of their definition,
// and indexPage uses this text through head().
QString const headStart = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                                         "<html>\n"
                                         "<head>\n");

// The expected page head. The favicon lines appear on the object list alone, the style sheet link
// on the summary and the object list, and the index page has neither.
QString head(QString const& description, QString const& title, bool favicons, bool styleSheet)
{
    // arg() applies just to the piece it is called on, so the optional pieces need no care about
    // percent signs.
    return headStart +
           (favicons ? QStringLiteral("    <link rel=\"icon\" href=\"favicon.ico\" type=\"image/ico\" />\n"
                                      "    <link rel=\"shortcut icon\" href=\"/favicon.ico\" type=\"image/ico\" />\n")
                     : QString()) +
           QStringLiteral("    <meta NAME=\"keywords\" CONTENT=\"Quillmere\">\n"
                          "    <meta NAME=\"description\" CONTENT=\"%1\">\n"
                          "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf8\" /> \n"
                          "    <title> %2 </title>\n")
               .arg(description, title) +
           (styleSheet ? QStringLiteral("    <LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"stylesheet.css\" "
                                        "TITLE=\"Style\">\n")
                       : QString()) +
           QStringLiteral("</head>\n");
}

// The frame names matter: links in the object list target classFrame, so a chosen page replaces
// the summary while the list stays in place.
QString const indexPage =
    head(QStringLiteral("Documentation page"), QStringLiteral("Documentation"), false, false) +
    QStringLiteral("<FRAMESET cols=\"20%,80%\" title=\"\">\n"
                   "<FRAME src=\"allobjects-frame.html\" name=\"objectsFrame\" title=\"All objects\">\n"
                   "<FRAME src=\"summary.html\" name=\"classFrame\" title=\"Summary objects\" scrolling=\"yes\">\n"
                   "</FRAMESET>\n"
                   "</html>");

// Compared with the exported file as a whole, so blanks, empty lines and comments in it count as
// well.
QString const styleSheet = QStringLiteral(
    "/* Quillmere style sheet */\n\n"
    "/* Define colors, fonts and other style attributes here to override the defaults */\n\n"
    "/* Page background color */\n"
    "body { background-color: #FFFFFF }\n\n"
    "/* Headings */\n"
    "h1 { font-size: 145% }\n\n"
    "/* Table colors */\n"
    ".TableHeadingColor     { background: #CCCCFF } /* Dark mauve */\n"
    ".TableSubHeadingColor  { background: #EEEEFF } /* Light mauve */\n"
    ".TableRowColor         { background: #FFFFFF } /* White */\n\n"
    "/* Font used in left-hand frame lists */\n"
    ".FrameTitleFont   { font-size: 100%; font-family: Helvetica, Arial, sans-serif }\n"
    ".FrameHeadingFont { font-size:  90%; font-family: Helvetica, Arial, sans-serif }\n"
    ".FrameItemFont    { font-size:  90%; font-family: Helvetica, Arial, sans-serif }\n\n"
    "/* Navigation bar fonts and colors */\n"
    ".NavBarCell1    { background-color:#EEEEFF;} /* Light mauve */\n"
    ".NavBarCell1Rev { background-color:#00008B;} /* Dark Blue */\n"
    ".NavBarFont1    { font-family: Arial, Helvetica, sans-serif; color:#000000;}\n"
    ".NavBarFont1Rev { font-family: Arial, Helvetica, sans-serif; color:#FFFFFF;}\n\n"
    ".NavBarCell2    { font-family: Arial, Helvetica, sans-serif; background-color:#FFFFFF;}\n"
    ".NavBarCell3    { font-family: Arial, Helvetica, sans-serif; background-color:#FFFFFF;}\n");

// One table row. The indentation goes before the first cell alone. Both values are filled in by a
// single arg() call, so a percent sign in a label or value is not expanded again. An empty value
// leaves the two blanks around it.
QString row(QString const& indent, QString const& label, QString const& value)
{
    return QStringLiteral("       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n") + indent +
           QStringLiteral("<TD> %1 </TD>\n <TD> %2 </TD>\n       </TR>\n").arg(label, value);
}

// The values as they stand in the page, that is already escaped and with the dates already
// formatted.
struct Summary {
    QString name, type, database, author, version, created, modified;
};

QString summaryPage(Summary const& s)
{
    // Rows come with two different indentations, and the comparison is exact, so each row has to
    // be given the right one.
    QString const tab = QStringLiteral("        \t");
    QString const wide = QStringLiteral("             ");
    return head(QStringLiteral("Summary page"), QStringLiteral("Summary"), false, true) +
           QStringLiteral("<BODY BGCOLOR=\"white\">\n<BR>\n <BR>\n <BR>\n"
                          "<TABLE BORDER=\"1\" WIDTH=\"100%\" CELLPADDING=\"3\" CELLSPACING=\"0\" SUMMARY=\"\">\n"
                          "       <TR BGCOLOR=\"#CCCCFF\" CLASS=\"TableHeadingColor\">\n"
                          "       <TH ALIGN=\"left\" COLSPAN=\"2\"><FONT SIZE=\"+2\">\n"
                          "       <B>Model Summary</B></FONT></TH></TR>\n") +
           row(tab, QStringLiteral("Preview"),
               QStringLiteral("<A HREF=pics/qm_diagram.png> <IMG SRC=pics/preview.png > </A>")) +
           row(wide, QStringLiteral("Name"), s.name) + row(wide, QStringLiteral("DataBase Type"), s.type) +
           row(tab, QStringLiteral("DataBase"), s.database) +
           QStringLiteral("       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n  </TR>\n <TD> </TD>\n") +
           row(tab, QStringLiteral("Author"), s.author) + row(tab, QStringLiteral("Version"), s.version) +
           row(tab, QStringLiteral("Created"), s.created) + row(tab, QStringLiteral("Modification"), s.modified) +
           QStringLiteral("</TABLE>\n</BODY>\n</html>");
}

// One section of the object list: its title, body lead, indentation and entries (page file, text).
QString section(QString const& title, QString const& lead, int indent, QList<QPair<QString, QString>> const& entries)
{
    // The indentation applies to the opening lines only; the entries and the closing lines have
    // blanks of their own.
    QString const n(indent, QLatin1Char(' '));
    // The lead goes straight before the BODY tag. It is empty for tables and views and a single
    // blank for functions.
    QString text = lead + QStringLiteral("<BODY BGCOLOR=\"white\">\n") + n +
                   QStringLiteral("<FONT size=\"+1\" CLASS=\"FrameHeadingFont\">\n") + n + QStringLiteral("<B>All ") +
                   title + QStringLiteral("</B></FONT>\n") + n + QStringLiteral("<BR>\n") + n +
                   QStringLiteral("<TABLE BORDER=\"0\" WIDTH=\"100%\" SUMMARY=\"\">\n") + n + QStringLiteral("<TR>\n") +
                   n + QStringLiteral("<TD NOWRAP><FONT CLASS=\"FrameItemFont\">\n");
    // File and name go in through one arg() call, so an object named %1 keeps its name. The names
    // have to be passed in escaped form.
    for (auto const& entry : entries)
        text += QStringLiteral("       <A HREF=\"%1\" title=\"class in &lt;Unnamed&gt;\" target=\"classFrame\">%2</A><BR>\n")
                    .arg(entry.first, entry.second);
    return text + QStringLiteral("  </FONT></TD>\n  </TR>\n  </TABLE>\n");
}

// Puts the finished sections between the head and the closing tags, which are written once however
// many sections there are.
QString objectList(QString const& sections)
{
    return head(QStringLiteral("All objects page"), QStringLiteral("All objects"), true, true) + sections +
           QStringLiteral("</BODY>\n</html>");
}

QString readText(QString const& path)
{
    return QString::fromUtf8(testsupport::readFile(path));
}

// The names of the files and folders under a folder, relative to it, sorted.
QStringList tree(QString const& folder)
{
    // Folders are listed as well as files, so a caller has to expect "pics" beside "pics/x.png".
    // Hidden entries count too, which lets a stray dot file fail a test. A folder that does not
    // exist gives an empty list.
    QStringList names;
    QDir const root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << root.relativeFilePath(it.next());
    // The iterator promises no order, hence the sort; callers keep their expected lists sorted in
    // the same way.
    names.sort();
    return names;
}

class HtmlExportTest : public ::testing::Test {
protected:
    // Every property that the summary shows and the tests can predict gets a fixed value. The
    // first date has single digits on purpose: it has to come out as "Jan 2 03:04:05", the day
    // without padding and the time with it.
    HtmlExportTest()
    {
        model->setName(QStringLiteral("shop"));
        model->setDatabaseName(QStringLiteral("shopdb"));
        model->setAuthor(QStringLiteral("pm team"));
        model->setModelVersion(QStringLiteral("1.2"));
        model->setCreationDate(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        model->setModificationDate(QDateTime(QDate(2026, 12, 24), QTime(18, 0, 9)));
    }
    // Deletes the model while the temporary folder still exists, since members are destroyed after
    // this body.
    ~HtmlExportTest() override { delete model; }

    PMTableNormal* addTable(QString const& name)
    {
        PMTableNormal* table = model->getNewTable(QPoint(20, 20));
        table->setName(name);
        return table;
    }

    // The table pages as text, in the model's order and without touching a file. A new context
    // each time means that page names are handed out afresh.
    QStringList tablePages()
    {
        MVCExportHTML exporter;
        return model->getExportTablesDetails(&exporter, true);
    }

    // A folder below the temporary one, so that a test can look for files beside it. It does not
    // exist until an export or the test makes it.
    QString dir() const { return temp.path() + QStringLiteral("/doc"); }

    HtmlExportModel* model = new HtmlExportModel();
    QTemporaryDir temp;
};

TEST_F(HtmlExportTest, FixedPagesHaveTheirExactTexts)
{
    addTable(QStringLiteral("customers"));
    addTable(QStringLiteral("orders"));
    model->getNewView(QPoint(20, 20))->setName(QStringLiteral("totals"));
    model->getNewFunction()->setName(QStringLiteral("f"));
    ASSERT_TRUE(model->doExportHTML(dir()));

    // TestDB is not among the fixture's values; it is the database type that the test model brings
    // along.
    Summary const summary{QStringLiteral("shop"),    QStringLiteral("TestDB"),
                          QStringLiteral("shopdb"),  QStringLiteral("pm team"),
                          QStringLiteral("1.2"),     QStringLiteral("Fri Jan 2 03:04:05 2026"),
                          QStringLiteral("Thu Dec 24 18:00:09 2026")};
    // Sections follow the order tables, views, functions, and each kind has its own indentation:
    // 3, 6 and 2 blanks.
    QString const list = objectList(
        section(QStringLiteral("Tables"), QString(), 3,
                {{QStringLiteral("customers.html"), QStringLiteral("customers")},
                 {QStringLiteral("orders.html"), QStringLiteral("orders")}}) +
        section(QStringLiteral("Views"), QString(), 6, {{QStringLiteral("totals.html"), QStringLiteral("totals")}}) +
        section(QStringLiteral("Functions"), QStringLiteral(" "), 2, {{QStringLiteral("f.html"), QStringLiteral("f")}}));
    struct Case {
        char const* file;
        QString text;
    } const cases[] = {
        {"index.html", indexPage},
        {"stylesheet.css", styleSheet},
        {"summary.html", summaryPage(summary)},
        {"allobjects-frame.html", list},
    };
    for (Case const& c : cases)
        EXPECT_EQ(readText(dir() + QLatin1Char('/') + QLatin1String(c.file)), c.text) << c.file;
    // The same texts without files.
    EXPECT_EQ(model->getExportModelDetails(nullptr, true), summaryPage(summary));
    // Without a context the links are still the name plus .html, which equals the written page
    // here because these plain names need no change to serve as file names.
    EXPECT_EQ(model->getExportObjectsList(nullptr, true), list);
}

TEST_F(HtmlExportTest, SummaryValuesAreEscapedAndEmptyValuesLeaveTwoBlanks)
{
    // Holds all five characters that get escaped: less-than, greater-than, ampersand, double quote
    // and single quote.
    model->setName(QStringLiteral("a<b>&\"c'"));
    model->setDatabaseName(QString());
    model->setAuthor(QStringLiteral("R&D"));
    model->setModelVersion(QString());
    // An invalid date has to give an empty value, not some text for a date that is missing.
    model->setCreationDate(QDateTime());
    model->setModificationDate(QDateTime());
    model->databaseType = QStringLiteral("<x>");
    Summary const summary{QStringLiteral("a&lt;b&gt;&amp;&quot;c&#39;"), QStringLiteral("&lt;x&gt;"), QString(),
                          QStringLiteral("R&amp;D"), QString(), QString(), QString()};
    EXPECT_EQ(model->getExportModelDetails(nullptr, true), summaryPage(summary));
}

// Which kinds the object list shows, for the model's kinds and objects.
TEST_F(HtmlExportTest, ObjectListShowsTheSupportedKindsThatHaveObjects)
{
    // The flags say which objects the model gets, kinds which features it supports. The tables
    // heading is expected in every case, even without tables or with all features off. The other
    // headings need both the feature and at least one object: with views alone supported, the
    // procedure and the derived table stay unlisted.
    struct Case {
        char const* what;
        unsigned int kinds;
        bool tables, views, procedures, sequences, triggers, domains, derived;
        QStringList headings;
    } const cases[] = {
        {"nothing", HtmlExportModel::allKinds, false, false, false, false, false, false, false,
         {QStringLiteral("   <B>All Tables</B></FONT>")}},
        {"every kind", HtmlExportModel::allKinds, true, true, true, true, true, true, true,
         {QStringLiteral("   <B>All Tables</B></FONT>"), QStringLiteral("      <B>All Views</B></FONT>"),
          QStringLiteral("  <B>All Procedures</B></FONT>"), QStringLiteral("  <B>All Sequences</B></FONT>"),
          QStringLiteral("  <B>All Triggers</B></FONT>"), QStringLiteral("  <B>All Domains</B></FONT>"),
          QStringLiteral("  <B>All Inheritances</B></FONT>")}},
        {"kinds switched off", 0, true, true, true, true, true, true, true,
         {QStringLiteral("   <B>All Tables</B></FONT>")}},
        {"views only supported", PMFlags::FeatureViews, false, true, true, false, false, false, true,
         {QStringLiteral("   <B>All Tables</B></FONT>"), QStringLiteral("      <B>All Views</B></FONT>")}},
    };
    for (Case const& c : cases) {
        // A model of its own for each case, as objects left from an earlier one would add
        // headings.
        HtmlExportModel local;
        local.setKinds(c.kinds);
        if (c.tables)
            local.getNewTable(QPoint())->setName(QStringLiteral("t"));
        if (c.views)
            local.getNewView(QPoint())->setName(QStringLiteral("v"));
        if (c.procedures)
            local.getNewProcedure()->setName(QStringLiteral("p"));
        if (c.sequences)
            local.getNewSequence()->setName(QStringLiteral("s"));
        if (c.triggers)
            local.getNewTrigger()->setName(QStringLiteral("tr"));
        if (c.domains)
            local.getNewDomain()->setName(QStringLiteral("d"));
        if (c.derived)
            local.getNewTableDerived(QPoint())->setName(QStringLiteral("dt"));
        // Whole lines are collected, so the comparison also covers the blanks before each heading
        // and the order of the sections.
        QStringList headings;
        for (QString const& line : local.getExportObjectsList(nullptr, true).split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("<B>All ")))
                headings << line;
        EXPECT_EQ(headings, c.headings) << c.what;
    }
    // An empty name links to the safe page file that the context gives it.
    PMTableNormal* unnamed = addTable(QString());
    // The list and the question for the file name below have to go through the same context,
    // because it decides the name of the page.
    MVCExportHTML exporter;
    QString const list = model->getExportObjectsList(&exporter, true);
    // A plain name plus .html would leave just ".html" for an object without a name, so the
    // context has to come up with something else.
    EXPECT_NE(exporter.getPageFileName(unnamed), QStringLiteral(".html"));
    EXPECT_TRUE(list.contains(QStringLiteral("<A HREF=\"") + exporter.getPageFileName(unnamed) +
                              QStringLiteral("\" title=\"class in &lt;Unnamed&gt;\" target=\"classFrame\"></A><BR>\n")))
        << list.toStdString();
}

// Each kind's operation writes the pages of its own kind only, in the model's order.
TEST_F(HtmlExportTest, EachKindOperationDocumentsItsObjectsInOrder)
{
    // b before a on purpose: pages follow the order of creation, and sorting by name would show up
    // here.
    addTable(QStringLiteral("b"));
    addTable(QStringLiteral("a"));
    model->getNewTableDerived(QPoint())->setName(QStringLiteral("derived"));
    model->getNewView(QPoint())->setName(QStringLiteral("view"));
    model->getNewProcedure()->setName(QStringLiteral("proc"));
    model->getNewFunction()->setName(QStringLiteral("func"));
    model->getNewTrigger()->setName(QStringLiteral("trig"));
    model->getNewSequence()->setName(QStringLiteral("seq"));
    model->getNewDomain()->setName(QStringLiteral("dom"));
    // The kind's support does not matter to its pages.
    model->setKinds(0);
    using Operation = QStringList (PMModel::*)(MVCExportHTML*, bool);
    // Each row pairs an operation with the names of the objects it should document. One model
    // holds objects of every kind, so a page of a foreign kind would show in the result.
    struct Case {
        Operation operation;
        QStringList names;
    } const cases[] = {
        {&PMModel::getExportTablesDetails, {QStringLiteral("b"), QStringLiteral("a")}},
        {&PMModel::getExportInheritancesDetails, {QStringLiteral("derived")}},
        {&PMModel::getExportViewsDetails, {QStringLiteral("view")}},
        {&PMModel::getExportProceduresDetails, {QStringLiteral("proc")}},
        {&PMModel::getExportFunctionsDetails, {QStringLiteral("func")}},
        {&PMModel::getExportTriggersDetails, {QStringLiteral("trig")}},
        {&PMModel::getExportSequencesDetails, {QStringLiteral("seq")}},
        {&PMModel::getExportDomainsDetails, {QStringLiteral("dom")}},
    };
    for (Case const& c : cases) {
        // A new context per operation, bound to the folder, so that file names handed out earlier
        // cannot affect this one.
        MVCExportHTML exporter(dir());
        // The operation is called directly and not through doExportHTML, so the test makes the
        // pictures folder that the object pages write into.
        QDir().mkpath(dir() + QStringLiteral("/pics"));
        QStringList const pages = (model->*c.operation)(&exporter, false);
        QStringList expected, files;
        for (QString const& name : c.names) {
            // arg() replaces both places of %1 with the name: for view the page shows "view" and
            // links to pics/view.png.
            expected << QStringLiteral("<html><body>%1<IMG SRC=\"pics/%1.png\"></body></html>").arg(name);
            files << name + QStringLiteral(".html") << QStringLiteral("pics/") + name + QStringLiteral(".png");
        }
        // The folder itself is an entry of tree(), next to the picture in it.
        files << QStringLiteral("pics");
        files.sort();
        EXPECT_EQ(pages, expected) << c.names.first().toStdString();
        EXPECT_EQ(tree(dir()), files) << c.names.first().toStdString();
        // Clears the ground for the next operation, whose file list has to show its own files
        // alone.
        QDir(dir()).removeRecursively();
    }
}

TEST_F(HtmlExportTest, TextOnlyTouchesNoFile)
{
    addTable(QStringLiteral("t"));
    model->getNewView(QPoint())->setName(QStringLiteral("v"));
    QDir().mkpath(dir());
    // This context has a folder to write to, so nothing but the text-only flag keeps the files
    // away.
    MVCExportHTML exporter(dir());
    QString const summary = model->getExportModelDetails(&exporter, true);
    QString const list = model->getExportObjectsList(&exporter, true);
    QStringList const tables = model->getExportTablesDetails(&exporter, true);
    QStringList const views = model->getExportViewsDetails(&exporter, true);
    // Has to come before the export below, which fills the folder.
    EXPECT_EQ(tree(dir()), QStringList());
    EXPECT_EQ(tables.size(), 1);
    EXPECT_EQ(views.size(), 1);
    // The same texts as the files of an export.
    ASSERT_TRUE(model->doExportHTML(dir()));
    EXPECT_EQ(readText(dir() + QStringLiteral("/summary.html")), summary);
    EXPECT_EQ(readText(dir() + QStringLiteral("/allobjects-frame.html")), list);
    // The one table's page is the first entry of the list; value(0) gives an empty text, not a
    // crash, if the list is empty.
    EXPECT_EQ(readText(dir() + QStringLiteral("/t.html")), tables.value(0));
}

TEST_F(HtmlExportTest, AnEmptyModelGivesTheFixedPagesAndThePicture)
{
    ASSERT_TRUE(model->doExportHTML(dir()));
    // No pics/preview.png in the list, since a diagram without objects has no preview, while the
    // picture of the whole diagram is written all the same.
    EXPECT_EQ(tree(dir()), (QStringList{QStringLiteral("allobjects-frame.html"), QStringLiteral("index.html"),
                                        QStringLiteral("pics"), QStringLiteral("pics/qm_diagram.png"),
                                        QStringLiteral("stylesheet.css"), QStringLiteral("summary.html")}));
    // The tables section is there without entries, and no other kind has a section.
    EXPECT_EQ(readText(dir() + QStringLiteral("/allobjects-frame.html")),
              objectList(section(QStringLiteral("Tables"), QString(), 3, {})));
    // The file has to be a readable image, not merely exist.
    EXPECT_FALSE(QImage(dir() + QStringLiteral("/pics/qm_diagram.png")).isNull());
}

// The whole diagram's picture: the editor's surface when an editor is open,
// else the objects with a margin; a huge diagram is scaled down to one image.
TEST_F(HtmlExportTest, DiagramPictureComesFromTheCanvasOrTheObjects)
{
    PMTableNormal* table = addTable(QStringLiteral("t"));
    table->setGeometry(QRect(100, 50, 200, 100));
    // The box of 200 by 100 with a margin of 20 on each side gives 240 by 140. With an editor open
    // the surface's 400 by 300 counts instead. For the huge diagram the size is an upper limit of
    // pixels and not the exact result.
    struct Case {
        char const* what;
        bool editor;
        QRect far;
        QSize size;
    } const cases[] = {
        {"objects with a margin", false, QRect(), QSize(240, 140)},
        {"the editor's surface", true, QRect(), QSize(400, 300)},
        {"a huge diagram scaled down", false, QRect(58000, 58000, 2000, 2000), QSize(4096, 4096)},
    };
    for (Case const& c : cases) {
        PMTableNormal* far = nullptr;
        if (!c.far.isNull()) {
            far = addTable(QStringLiteral("far"));
            far->setGeometry(c.far);
            // Together with the far table the diagram spans 60000 units each way. A box of 2000
            // still covers about 136 pixels when that is scaled to 4096, so its border stays
            // visible for the check below.
            table->setGeometry(QRect(0, 0, 2000, 2000));
        }
        // Has to live through the export, because an open editor is what switches the source of
        // the picture. It is closed at the end of the round, before the next case.
        std::unique_ptr<DDiagramEditor> editor(c.editor ? new DDiagramEditor(model, nullptr, "editor") : nullptr);
        QDir(dir()).removeRecursively();
        ASSERT_TRUE(model->doExportHTML(dir())) << c.what;
        QImage const picture(dir() + QStringLiteral("/pics/qm_diagram.png"));
        if (c.far.isNull()) {
            EXPECT_EQ(picture.size(), c.size) << c.what;
        } else {
            // The product is limited, not each side. Sides are widened to 64 bits before
            // multiplying, so an unscaled picture of 60000 by 60000 would fail the check and not
            // overflow.
            EXPECT_LE(qint64(picture.width()) * picture.height(), qint64(c.size.width()) * c.size.height()) << c.what;
            // The diagram is square, so scaling has to keep width and height alike up to rounding.
            EXPECT_NEAR(picture.width(), picture.height(), 2) << c.what;
        }
        // The box's border is drawn: not a blank picture.
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 250;
        // The limit of 250 per pixel is close to white, because scaling down blends the thin
        // border with the background.
        EXPECT_GT(dark, 10) << c.what;
        // Null in the cases without a far table, where delete does nothing.
        delete far;
    }
}

TEST_F(HtmlExportTest, ExportingTwiceReplacesEveryFile)
{
    addTable(QStringLiteral("t"));
    ASSERT_TRUE(model->doExportHTML(dir()));
    // Longer texts than the pages: a page that is not truncated keeps their tail.
    QString const garbage(20000, QLatin1Char('x'));
    // The index, the style sheet, both generated pages and one object page are overwritten, so
    // every kind of page writer has to truncate its file.
    for (QString const& file : {QStringLiteral("index.html"), QStringLiteral("stylesheet.css"),
                                QStringLiteral("summary.html"), QStringLiteral("allobjects-frame.html"),
                                QStringLiteral("t.html")})
        testsupport::writeFile(dir() + QLatin1Char('/') + file, garbage.toUtf8());
    // Makes the second summary differ from the first, so a page kept from the first run cannot
    // pass.
    model->setName(QStringLiteral("renamed"));
    ASSERT_TRUE(model->doExportHTML(dir()));
    EXPECT_EQ(readText(dir() + QStringLiteral("/index.html")), indexPage);
    EXPECT_EQ(readText(dir() + QStringLiteral("/stylesheet.css")), styleSheet);
    EXPECT_EQ(readText(dir() + QStringLiteral("/summary.html")), model->getExportModelDetails(nullptr, true));
    // Checks the new name literally, as the line above compares the export with the model's own
    // text only.
    EXPECT_TRUE(readText(dir() + QStringLiteral("/summary.html")).contains(QLatin1String(" <TD> renamed </TD>")));
    EXPECT_EQ(readText(dir() + QStringLiteral("/allobjects-frame.html")), model->getExportObjectsList(nullptr, true));
    // A context without earlier names gives the same page as the export, since the single table's
    // name needs no change.
    EXPECT_EQ(readText(dir() + QStringLiteral("/t.html")), tablePages().value(0));
}

// One message per page that cannot be written; the style sheet is not tried
// after index.html failed; the other pages are still written.
TEST_F(HtmlExportTest, UnwritablePagesAreReportedOneByOne)
{
    addTable(QStringLiteral("t"));
    addTable(QStringLiteral("u"));
    // Two ways to make writing fail: a folder that already has the page's name, or a documentation
    // folder that takes no new files.
    struct Case {
        char const* what;
        bool readOnlyFolder;
    } const cases[] = {{"page names taken by folders", false}, {"folder without write permission", true}};
    for (Case const& c : cases) {
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        // Listed in the order in which the pages are tried, which is also the order of the
        // messages: summary, object list, index, then the object pages. The style sheet is missing
        // from it because it is skipped and so gives no message.
        QStringList blocked = {QStringLiteral("summary.html"), QStringLiteral("allobjects-frame.html"),
                               QStringLiteral("index.html"), QStringLiteral("t.html")};
        if (c.readOnlyFolder) {
            // Permissions do not hold root back, so the export would succeed and the case would
            // prove nothing.
            if (geteuid() == 0)
                continue; // root writes into any folder
            // Without write permission the second table's page fails too; in the other case it is
            // the page that still gets written.
            blocked << QStringLiteral("u.html");
            QFile::setPermissions(dir(), QFile::ReadOwner | QFile::ExeOwner);
        } else {
            for (QString const& name : blocked)
                QDir().mkpath(dir() + QLatin1Char('/') + name);
        }
        // Started after the setup, so it holds the messages of the export alone.
        Diagnostics::Capture capture;
        bool const done = model->doExportHTML(dir());
        // Given back before the checks. Otherwise the folder's contents could not be removed,
        // neither by the next case nor by the temporary folder's cleanup.
        QFile::setPermissions(dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A single failed page makes the whole export return false, although the rest has been
        // carried out.
        EXPECT_FALSE(done) << c.what;
        QStringList expected;
        for (QString const& name : blocked)
            expected << QStringLiteral("ERROR: Export...: Failed to write ") + dir() + QLatin1Char('/') + name;
        EXPECT_EQ(capture.texts(), expected) << c.what;
        EXPECT_FALSE(QFile::exists(dir() + QStringLiteral("/stylesheet.css"))) << c.what;
        if (!c.readOnlyFolder) {
            // The second table comes after a failed page, so its complete text shows that the
            // export went on.
            EXPECT_EQ(readText(dir() + QStringLiteral("/u.html")), tablePages().value(1));
        }
    }
}

// The directory dialog: cancelled, nothing happens; accepted, the folder gets the documentation.
TEST_F(HtmlExportTest, DirectoryDialogCancelledWritesNothingAcceptedExports)
{
    addTable(QStringLiteral("t"));
    QDir().mkpath(dir());
    // Cancelled first, since the folder has to be still empty then; after the accepted round it
    // would hold the documentation.
    for (bool accept : {false, true}) {
        bool seen = false;
        // Declared apart from its value so that the lambda can refer to itself when it sets the
        // timer again.
        std::function<void()> answer;
        // slotExportHTML blocks while its dialog is open, so the answer has to come from a timer
        // that fires in the dialog's event loop. As long as no file dialog is the active modal
        // window it tries again after 10 milliseconds.
        answer = [&]() {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, answer);
                return;
            }
            seen = true;
            if (accept) {
                dialog->setDirectory(dir());
                dialog->selectFile(dir());
                // accept() is protected in QFileDialog but public in QDialog, hence the call
                // through the base class.
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->reject();
            }
        };
        // Has to be set before the slot is called, because control does not come back until the
        // dialog is closed.
        QTimer::singleShot(0, answer);
        Diagnostics::Capture capture;
        model->slotExportHTML();
        // Without this a slot that opened no dialog would pass the cancelled round unnoticed.
        EXPECT_TRUE(seen);
        // Neither cancelling nor a successful export reports a message.
        EXPECT_EQ(capture.texts(), QStringList());
        if (accept)
            EXPECT_EQ(readText(dir() + QStringLiteral("/index.html")), indexPage);
        else
            EXPECT_EQ(tree(dir()), QStringList());
    }
}

// A hostile model: every page escapes what it shows, no file lands outside
// the folder and names alike up to case get pages of their own.
TEST_F(HtmlExportTest, HostileNamesStayInsideTheFolderAndEscaped)
{
    // Markup and quotes test the escaping, %1 the text formatting, and the names with dots,
    // slashes or a backslash try to leave the folder. Orders and orders would share one file where
    // file names ignore case.
    QStringList const names = {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("say \"hi\""),
                               QStringLiteral("R&D"), QStringLiteral("%1"), QStringLiteral("../x"),
                               QStringLiteral("a/b"), QStringLiteral("Orders"), QStringLiteral("orders"),
                               QStringLiteral(".."), QStringLiteral("back\\slash")};
    for (QString const& name : names)
        addTable(name);
    model->getNewView(QPoint())->setName(QStringLiteral("<b>v</b>"));
    model->setName(QStringLiteral("<script>m</script>"));
    model->setAuthor(QStringLiteral("A & \"B\""));
    ASSERT_TRUE(model->doExportHTML(dir()));

    // Nothing beside the folder, and one page per object inside it.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("doc")});
    QStringList pages = QDir(dir()).entryList({QStringLiteral("*.html")}, QDir::Files);
    // Ten tables and one view, plus index, summary and object list: 14 pages. Two objects sharing
    // a page would make the count smaller.
    EXPECT_EQ(pages.size(), names.size() + 1 + 3) << pages.join(QLatin1Char(' ')).toStdString();

    for (QString const& page : QDir(dir()).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QString const text = readText(dir() + QLatin1Char('/') + page);
        // Each piece of unescaped markup is reported as a failure of its own with its page, so one
        // run names them all.
        for (QString const& problem : htmllinks::unescapedMarkup(text))
            ADD_FAILURE() << page.toStdString() << ": " << problem.toStdString();
    }
    QString const list = readText(dir() + QStringLiteral("/allobjects-frame.html"));
    for (QString const& name : names)
        EXPECT_TRUE(list.contains(QLatin1Char('>') + MVCExportHTML::escape(name) + QStringLiteral("</A><BR>")))
            << name.toStdString();
    // The table named %1 has to show up literally; formatting in several steps would have put
    // another value in its place.
    EXPECT_TRUE(list.contains(QLatin1String(">%1</A><BR>")));
    EXPECT_TRUE(readText(dir() + QStringLiteral("/summary.html")).contains(QLatin1String("&lt;script&gt;m&lt;/script&gt;")));

    // Every link resolves inside the folder, distinct objects to distinct pages.
    htmllinks::Report const report = htmllinks::check(dir());
    // Some links lead nowhere on purpose. They are the helper's fixed list, and any other problem
    // makes the lists differ.
    EXPECT_EQ(report.problems, htmllinks::danglingByDesign());
    QStringList targets = htmllinks::links(list);
    QSet<QString> distinct;
    for (QString const& target : targets)
        if (target.endsWith(QLatin1String(".html")))
            distinct.insert(target.toLower());
    EXPECT_EQ(distinct.size(), names.size() + 1);
}

// Names too long for a file name, alike up to the cut: the export writes each
// page under its own cut name and the object list links to it.
TEST_F(HtmlExportTest, LongNamesAlikeUpToTheCutGetPagesOfTheirOwn)
{
    // The character takes two bytes in UTF-8, so the stem has 260 bytes, more than the 255 that
    // common file systems allow for a name. The second name differs from it only after the cut.
    QString const stem(130, QChar(0xe9));
    QStringList const names = {stem, stem + QStringLiteral("b"), QString(300, QLatin1Char('x'))};
    for (QString const& name : names)
        addTable(name);
    Diagnostics::Capture capture;
    ASSERT_TRUE(model->doExportHTML(dir()));
    // Overlong names are handled quietly: a failed write would have left a message here.
    EXPECT_EQ(capture.texts(), QStringList());
    EXPECT_EQ(htmllinks::check(dir()).problems, htmllinks::danglingByDesign());
    QStringList pages = QDir(dir()).entryList({QStringLiteral("*.html")}, QDir::Files);
    // Takes the fixed pages out, which leaves the pages of the objects.
    pages.removeOne(QStringLiteral("index.html"));
    pages.removeOne(QStringLiteral("summary.html"));
    pages.removeOne(QStringLiteral("allobjects-frame.html"));
    // The cut is at 200 bytes, not characters: 100 of the two-byte characters or 200 plain ones.
    // Both stems are then the same, so the second gets "-2" added.
    QStringList const cut = {QString(100, QChar(0xe9)), QString(100, QChar(0xe9)) + QStringLiteral("-2"),
                             QString(200, QLatin1Char('x'))};
    QStringList expected;
    for (QString const& base : cut)
        expected << base + QStringLiteral(".html");
    // Both lists are sorted the same way, since the folder listing may order non-ASCII names
    // differently.
    expected.sort();
    pages.sort();
    EXPECT_EQ(pages, expected);
    QString const list = readText(dir() + QStringLiteral("/allobjects-frame.html"));
    // Links are encoded, so the list is searched for the encoded form of the file name and not for
    // the name itself.
    for (QString const& base : cut)
        EXPECT_TRUE(list.contains(QStringLiteral("<A HREF=\"") + MVCExportHTML::encodeLink(base + QStringLiteral(".html"))))
            << base.toStdString();
}

} // namespace

namespace {

// Covers two rules about where pictures go: a link in place of the pictures folder is not
// followed, and a context without a folder writes nothing.
TEST_F(HtmlExportTest, ThePicturesFolderIsTheExportsOwn)
{
    addTable(QStringLiteral("t"));
    // A "pics" that links to a folder outside is replaced, not written through.
    QString const outside = temp.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(dir()));
    // The link has to be in place before the export, which would otherwise simply make the folder.
    ASSERT_TRUE(QFile::link(outside, dir() + QStringLiteral("/pics")));
    ASSERT_TRUE(model->doExportHTML(dir()));
    EXPECT_FALSE(QFileInfo(dir() + QStringLiteral("/pics")).isSymLink());
    EXPECT_TRUE(QFile::exists(dir() + QStringLiteral("/pics/qm_diagram.png")));
    // The folder behind the link must stay empty, hidden files included; only the link itself may
    // go.
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // Without a folder nothing is made where the program runs.
    QString const here = QDir::currentPath();
    QString const work = temp.path() + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(work));
    // Relative paths now end up in an empty folder of the test's own, where a stray file can be
    // seen.
    ASSERT_TRUE(QDir::setCurrent(work));
    MVCExportHTML nowhere;
    // Files are asked for, yet the context has no folder to put them in, so the operation has to
    // return an empty text.
    EXPECT_TRUE(model->getExportModelDetails(&nowhere, false).isEmpty());
    // Restored before the last check, so the tests that follow and the removal of the temporary
    // folder do not run from inside it.
    QDir::setCurrent(here);
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

} // namespace
