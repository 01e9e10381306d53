/*
 * Builds small tables in memory, exports them and compares the HTML, pictures and files with
 * expected text put together from the string pieces below. A typical test adds tables to the
 * fixture's model and calls getExportDescription: with true as the last argument the page is just
 * returned and its picture registered with VTLReport, with false the page, its picture and an icon
 * of the table's class go into the exporter's folder. Both modes share the same body; the written
 * page adds navigation before it and a footer after it. Further tests cover escaping, file names,
 * size limits, links in the folder and failing output.
 */
#include "TestModel.h"

#include "PMExportPage.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PageSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace testcommon;
using namespace pagesupport;

namespace {

// A column whose definition is its name and type, as a module writes it.
class SqlColumn : public PMColumn {
public:
    // The definition leaves out keys and length and ignores the flag. An empty type still leaves
    // the separating blank, so a column "code" without a type gives "code ", and the expected
    // texts below count on that blank.
    explicit SqlColumn(PMTableBase* table) : PMColumn(table) {}
    QString getSQLCreate(bool) override { return getName() + QLatin1Char(' ') + getDataType(); }
};

// Supplies the column and index objects that a module would otherwise provide. Nothing here adds
// them to the table by a separate call: creating them with the table as owner is enough for them
// to show up in its export.
class SqlTable : public PMTableNormal {
public:
    SqlTable(QPoint const& point, PMModel* model) : PMTableNormal(point, model, nullptr) {}
    PMColumn* getNewColumn() override { return new SqlColumn(this); }
    PMIndex* getNewIndex() override { return new PMIndex(this); }
};

// Ends inside the open first cell, so the caller appends the cell's text and closes both the cell
// and the row.
QString const rowStart = QStringLiteral("<TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n<TD>");
// Comes before a column's comment in the structure table and puts it on an indented line of its
// own below the definition.
QString const nbsp10 = QStringLiteral("<BR> &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
// Stands once before the details of all columns. It is a complete table with a heading and no
// rows; the details follow it as plain blocks.
QString const detailStart = QStringLiteral(
    "<P>\n<TABLE BORDER=\"1\" WIDTH=\"100%\" CELLPADDING=\"3\" CELLSPACING=\"0\" SUMMARY=\"\">\n"
    "<TR BGCOLOR=\"#CCCCFF\" CLASS=\"TableHeadingColor\">\n<TH ALIGN=\"left\" COLSPAN=\"1\">\n"
    "<B>Structure Detail</B></TH></TR>\n</TABLE>\n");

// Expected block for one column that has neither annotation nor description, hence the empty lists
// in the fixed tail. Name, definition and comment go in as given: the function does no escaping or
// trimming, so a caller must pass text that is already in its page form.
QString detail(QString const& name, QString const& sql, QString const& comment)
{
    return QStringLiteral("<A NAME=\"") + name + QStringLiteral("\"><!-- --></A>\n<H3>") + name +
           QStringLiteral("</H3>\n<PRE>") + sql + QStringLiteral("</PRE>\n<DL>\n<DD>") + comment +
           QStringLiteral("<P><DD><DL></DL></DD>\n<DD><P><DD><DL></DL></DD>\n<DD><P><DD><DL></DL></DD>\n"
                          "<DD><DL>\n</DL>\n</DD>\n</DL>\n<HR>\n");
}

// The comment is put in with its outer blanks, unlike a table's comment, which the page trims. The
// section with the index's columns is not part of this text and must be appended by the caller.
QString indexHeading(QString const& name, QString const& comment)
{
    return QStringLiteral("       <H2> Index ") + name +
           QStringLiteral("</H2>\n       <HR>\n       <DL>\n       <DT><PRE> Comment \n       <DT>") + comment +
           QStringLiteral("</DT>\n       </PRE> \n       </DT>\n       </DL>\n       <P>\n       <P>\n"
                          "       <HR>\n       <P>\n");
}

// All three channels must be low, so that coloured areas do not count as drawn text or lines: grey
// 109 is dark, grey 110 is not, and pure red with its 255 is not either.
bool isDark(QRgb pixel)
{
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// Gives a rough measure of how much was drawn, without tying a test to exact fonts. A null image
// has no rows and gives 0, so a picture that failed to load cannot pass a "more than 50" check.
int darkPixels(QImage const& image)
{
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found += isDark(image.pixel(x, y)) ? 1 : 0;
    return found;
}

// The test framework makes a new fixture object for each test, so tables and names of one test are
// not in the model of the next.
class TablePageTest : public ::testing::Test {
protected:
    // Must stay before model, whose initial value is read from it; members are initialised in the
    // order of their declaration.
    Project project;
    PMModel* model = project.model;

    // Customer at (300, 200): id in the primary key, name in a foreign key
    // with a comment, code in no key; a unique index on name and an index
    // without columns.
    SqlTable* customer()
    {
        auto* table = new SqlTable(QPoint(300, 200), model);
        table->setName(QStringLiteral("Customer"));
        table->setComment(QStringLiteral(" Buyers "));
        // Returns the new column, so that a key flag or comment can be set on it right away. The
        // order of the calls is the order of the rows that body() expects.
        auto add = [&](char const* name, char const* type) {
            PMColumn* column = table->getNewColumn();
            column->setName(QString::fromLatin1(name));
            column->setDataType(QString::fromLatin1(type));
            return column;
        };
        add("id", "INT")->setPrimaryKey(true);
        PMColumn* name = add("name", "VARCHAR");
        name->setForeignKey(true);
        name->setComment(QStringLiteral("  Full name "));
        // No type, no key and no comment: the plainest row, "code " with its trailing blank, and a
        // key cell of three blanks.
        add("code", "");
        PMIndex* byName = table->getNewIndex();
        byName->setName(QStringLiteral("idxName"));
        // The outer blanks here and in the other comments are deliberate input: the page trims the
        // table's comment and the comment in a structure row, but keeps them in the column detail
        // and the index heading.
        byName->setComment(QStringLiteral(" by name "));
        byName->setUnique(true);
        PMIndexColumn* indexed = byName->getNewIndexColumn();
        indexed->setName(QStringLiteral("name"));
        indexed->setOrder(QStringLiteral("DESC"));
        // Has no columns, so its section must come out as a heading followed at once by the
        // section's end.
        table->getNewIndex()->setName(QStringLiteral("idxEmpty"));
        // The painter needs some device to work on; nothing reads this image afterwards. Fitting
        // the box comes last, when names, comments and indexes are set, so that it has the whole
        // text to go by.
        QImage scratch(10, 10, QImage::Format_RGB32);
        QPainter painter(&scratch);
        table->doAdjustToText(&painter);
        return table;
    }

    // Expected text between the head and the end of the page for the table from customer(). The
    // texts are fixed, so it fits no other table; the argument serves only for the size of its
    // box.
    static QString body(PMTableBase* table)
    {
        // The size is read from the table instead of being written down, because the fitted box
        // depends on the fonts of the machine.
        QRect const box = table->boundingRect();
        return QStringLiteral("\t<H2> Table Customer</H2>\n\t<HR>\n\t<DL>\n\t<PRE> Comment \n\tBuyers</PRE>\n"
                              "\t</DL>\n\t<P>\n\t<P>\n") +
               picture(QStringLiteral("pics/Customer.png"), box.width(), box.height()) +
               QStringLiteral("\t<HR>\n\t<P>\n") + section(QStringLiteral("Table Structure")) + rowStart +
               QStringLiteral("id INT\n</TD>\n<TD> Primary Key  </TD>\n</TR>\n") + rowStart +
               QStringLiteral("name VARCHAR\n") + nbsp10 +
               QStringLiteral("Full name\n</TD>\n<TD>   Foreign Key</TD>\n</TR>\n") + rowStart +
               QStringLiteral("code \n</TD>\n<TD>   </TD>\n</TR>\n") + sectionEnd + detailStart +
               detail(QStringLiteral("id"), QStringLiteral("id INT"), QString()) +
               detail(QStringLiteral("name"), QStringLiteral("name VARCHAR"), QStringLiteral("  Full name ")) +
               detail(QStringLiteral("code"), QStringLiteral("code "), QString()) +
               indexHeading(QStringLiteral("idxName"), QStringLiteral(" by name ")) +
               section(QStringLiteral("Index Structure")) + rowStart +
               QStringLiteral("name DESC</TD>\n<TD>Unique</TD>\n</TR>\n") + sectionEnd +
               indexHeading(QStringLiteral("idxEmpty"), QString()) + section(QStringLiteral("Index Structure")) +
               sectionEnd;
    }
};

// Text mode returns head and body without navigation or footer. The exporter is passed although
// nothing may be written, so the empty folder proves that the flag decides, not a missing
// exporter.
TEST_F(TablePageTest, TextOnlyPageIsExactAndRegistersThePicture)
{
    ExportFolder folder;
    SqlTable* table = customer();
    EXPECT_EQ(table->getExportDescription(&folder.exporter, true), head(QStringLiteral("Customer")) + body(table));
    EXPECT_TRUE(folder.files().isEmpty());
    // The registry key is the same relative path that the page's picture element names, so whoever
    // shows the text can look the picture up by it.
    QPixmap const registered = VTLReport::getPixmap(QStringLiteral("pics/Customer.png"));
    // Asserted, not just expected: the size and pixel checks below mean nothing for a null pixmap.
    ASSERT_FALSE(registered.isNull());
    EXPECT_EQ(registered.size(), table->boundingRect().size());
    // The box lies far from the origin: only a picture moved onto it shows it.
    EXPECT_GT(darkPixels(registered.toImage()), 50);
}

// The returned page and the written file must be identical, and the folder must hold exactly three
// files, so a stray extra file fails the test as well.
TEST_F(TablePageTest, FileModeWritesPagePictureAndClassIcon)
{
    ExportFolder folder;
    SqlTable* table = customer();
    QString const page = table->getExportDescription(&folder.exporter, false);
    EXPECT_EQ(page, head(QStringLiteral("Customer")) + navigation(QStringLiteral("PMTableNormal")) + body(table) +
                        footer);
    EXPECT_EQ(folder.read(QStringLiteral("Customer.html")), page);
    EXPECT_EQ(folder.files(), QStringList({QStringLiteral("Customer.html"), QStringLiteral("pics/Customer.png"),
                                           QStringLiteral("pics/PMTableNormal.png")}));
    QImage const picture(folder.path(QStringLiteral("pics/Customer.png")));
    EXPECT_EQ(picture.size(), table->boundingRect().size());
    EXPECT_GT(darkPixels(picture), 50);
    // Set PM_KEEP_PAGE_PICTURE to a file path to keep the picture for a look after the temporary
    // folder is gone. QFile::copy does not overwrite, so an older copy at that path has to be
    // removed first.
    if (!qEnvironmentVariableIsEmpty("PM_KEEP_PAGE_PICTURE"))
        QFile::copy(folder.path(QStringLiteral("pics/Customer.png")), qEnvironmentVariable("PM_KEEP_PAGE_PICTURE"));
}

// Page and picture depend on the table and must be renewed, while the icon depends on the class
// alone and an ordinary file already in its place is left as it is.
TEST_F(TablePageTest, ASecondExportReplacesPageAndPictureButKeepsTheClassIcon)
{
    ExportFolder folder;
    // The marker text is neither HTML nor an image, so any real output differs from it, and
    // finding it again shows that the file was not touched.
    for (char const* file : {"Customer.html", "pics/Customer.png", "pics/PMTableNormal.png"})
        testsupport::writeFile(folder.path(QString::fromLatin1(file)), "earlier");
    customer()->getExportDescription(&folder.exporter, false);
    EXPECT_NE(testsupport::readFile(folder.path(QStringLiteral("Customer.html"))), QByteArray("earlier"));
    EXPECT_NE(testsupport::readFile(folder.path(QStringLiteral("pics/Customer.png"))), QByteArray("earlier"));
    EXPECT_EQ(testsupport::readFile(folder.path(QStringLiteral("pics/PMTableNormal.png"))), QByteArray("earlier"));
}

TEST_F(TablePageTest, AnUnwritablePageIsReportedAndAnswersEmpty)
{
    ExportFolder folder;
    // A folder in the page's place cannot be opened as a file, whoever runs the test.
    QDir(folder.dir.path()).mkdir(QStringLiteral("Customer.html"));
    // Set up before the export so that it catches the message; the failure is reported there and
    // by the empty answer, not by an exception.
    Diagnostics::Capture capture;
    EXPECT_EQ(customer()->getExportDescription(&folder.exporter, false), QString());
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to write ") + folder.path(QStringLiteral("Customer.html"))));
    // A failed page does not take the picture with it: the picture is still in the folder although
    // no page refers to it.
    EXPECT_TRUE(folder.exists(QStringLiteral("pics/Customer.png")));
}

// Checks the two cells of a structure row for combinations of keys and comments, without comparing
// the rest of the page.
TEST_F(TablePageTest, ColumnKeyTextsAndCommentLines)
{
    // In the key cell a blank comes before each of the three key texts, and a key that is not set
    // leaves its text out but keeps the blank. No keys give three blanks; primary and foreign give
    // " Primary Key", a blank, then " Foreign Key", so two blanks in the middle. The comment line
    // depends on the comment before trimming: "   " still yields the indented line with nothing on
    // it, while "" yields none.
    struct Case {
        bool primary, unique, foreign;
        char const* comment;
        char const* cells;
    } const cases[] = {
        {false, false, false, "", "c \n</TD>\n<TD>   </TD>"},
        {true, false, true, "", "c \n</TD>\n<TD> Primary Key  Foreign Key</TD>"},
        {false, true, false, "   ", "c \n<BR> &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\n</TD>\n<TD>  Unique Key </TD>"},
        {true, true, true, " x<y ", "c \n<BR> &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;x&lt;y\n</TD>\n"
                                    "<TD> Primary Key Unique Key Foreign Key</TD>"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.cells);
        auto* table = new SqlTable(QPoint(0, 0), model);
        table->setName(QStringLiteral("T"));
        PMColumn* column = table->getNewColumn();
        column->setName(QStringLiteral("c"));
        column->setPrimaryKey(c.primary);
        column->setUniqueKey(c.unique);
        column->setForeignKey(c.foreign);
        column->setComment(QString::fromLatin1(c.comment));
        // In text mode the exporter may be null, as no folder is needed.
        QString const page = table->getExportDescription(nullptr, true);
        EXPECT_TRUE(page.contains(rowStart + QString::fromLatin1(c.cells) + QStringLiteral("\n</TR>\n")))
            << page.toStdString();
        // The tables of all cases are named T; deleting each one keeps them from existing side by
        // side.
        delete table;
    }
}

// Asks for the detail part alone, so the table needs no name. The three notes appear in the order
// comment, annotation, description.
TEST_F(TablePageTest, ColumnDetailsKeepNotesAsStoredButEscaped)
{
    auto* table = new SqlTable(QPoint(0, 0), model);
    PMColumn* column = table->getNewColumn();
    // The quote would end the NAME attribute early if it were not escaped. With no type set, the
    // definition is the name and one blank.
    column->setName(QStringLiteral("a\"b"));
    column->setComment(QStringLiteral(" <c> "));
    // The tags are dropped and their text stays, with the ampersand escaped, whereas the angle
    // brackets in the comment above are kept as escaped text. Outer blanks survive in both the
    // comment and the description.
    column->setAnnotation(QStringLiteral("<b>bold</b> & more"));
    column->setDescription(QStringLiteral(" plain "));
    EXPECT_EQ(table->getExportColumnDetail(),
              detailStart + QStringLiteral("<A NAME=\"a&quot;b\"><!-- --></A>\n<H3>a&quot;b</H3>\n<PRE>a&quot;b </PRE>\n"
                                           "<DL>\n<DD> &lt;c&gt; <P><DD><DL></DL></DD>\n<DD>bold &amp; more<P><DD><DL></DL></DD>\n"
                                           "<DD> plain <P><DD><DL></DL></DD>\n<DD><DL>\n</DL>\n</DD>\n</DL>\n<HR>\n"));
}

// The same name is given to the table, its column, its index and the indexed column, so each place
// that prints a name is tried with it.
TEST_F(TablePageTest, HostileNamesAreEscapedAndStayInsideTheFolder)
{
    for (HostileName const& hostile : hostileNames) {
        SCOPED_TRACE(hostile.name);
        // The export goes one level below this folder. A name that climbed out with a step to the
        // parent would leave a second entry beside "out", which the check on the folder's entries
        // would find.
        QTemporaryDir parent;
        QDir(parent.path()).mkpath(QStringLiteral("out/pics"));
        MVCExportHTML exporter(parent.path() + QStringLiteral("/out"));
        QString const name = QString::fromUtf8(hostile.name);
        QString const escaped = QString::fromUtf8(hostile.escaped);
        auto* table = new SqlTable(QPoint(0, 0), model);
        table->setName(name);
        PMColumn* column = table->getNewColumn();
        column->setName(name);
        PMIndex* index = table->getNewIndex();
        index->setName(name);
        index->getNewIndexColumn()->setName(name);
        QString const page = table->getExportDescription(&exporter, false);
        EXPECT_TRUE(page.contains(QStringLiteral("<title> ") + escaped + QStringLiteral(" </title>")));
        EXPECT_TRUE(page.contains(QStringLiteral("\t<H2> Table ") + escaped + QStringLiteral("</H2>")));
        EXPECT_TRUE(page.contains(QStringLiteral("<A NAME=\"") + escaped + QStringLiteral("\">")));
        EXPECT_TRUE(page.contains(QStringLiteral("<H2> Index ") + escaped + QStringLiteral("</H2>")));
        // Asked of the exporter, since the file name may differ from the table's name. The page
        // holds the link form of it, but on disk the file has the plain form.
        QString const pictureFile = exporter.getPictureFileName(table);
        EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"") + MVCExportHTML::encodeLink(pictureFile) +
                                  QLatin1Char('"')));
        // A name without special characters equals its escaped form and rightly appears in the
        // page, so this check is limited to names that escaping changes.
        if (escaped != name) {
            EXPECT_FALSE(page.contains(name));
        }
        EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
        EXPECT_TRUE(QFile::exists(parent.path() + QStringLiteral("/out/") + pictureFile));
        EXPECT_TRUE(QFile::exists(parent.path() + QStringLiteral("/out/") + exporter.getPageFileName(table)));
        delete table;
    }
}

// Compares the whole page of a derived table: first the table it inherits from, then the inherited
// columns, then its own.
TEST_F(TablePageTest, DerivedTableListsInheritedNamesBeforeItsOwnColumns)
{
    PMTableNormal* person = addTable(model, QStringLiteral("Person"), {QStringLiteral("id"), QStringLiteral("name")});
    PMTableDerived* manager = addDerived(model, QStringLiteral("Manager"), {QStringLiteral("level")});
    // The expected body has no index part at all, so this index checks that the page of a derived
    // table leaves indexes out.
    manager->getNewIndex()->setName(QStringLiteral("idxLevel"));
    // The line's beginning is glued to the derived table and its end to the one it inherits from.
    // Swapping the two would make Manager the parent, and its page would then not list Person.
    PMInherit* line = model->getNewInherit(QPoint(0, 0));
    line->doGlue(DLine::EndBegin, manager);
    line->doGlue(DLine::EndEnd, person);
    QRect const box = manager->boundingRect();
    // These rows carry just a name, are indented and have no key cell, so rowStart does not fit
    // them. The inherited table and the inherited columns share this form.
    auto const nameRow = [](char const* name) {
        return QStringLiteral("  <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n  <TD>") + QLatin1String(name) +
               QStringLiteral("</TD></TR>\n");
    };
    // The last row is Manager's own column. It comes from addDerived, not from SqlTable, and its
    // definition is empty, so the row has a blank first cell and the name "level" does not appear.
    QString const body =
        QStringLiteral("       <H2> Table Derived Manager</H2>\n       <HR>\n       <DL>\n       <PRE> Comment \n"
                       "       </PRE>\n       </DL>\n       <P>\n       <P>\n") +
        picture(QStringLiteral("pics/Manager.png"), box.width(), box.height()) + QStringLiteral("\t<HR>\n\t<P>\n") +
        section(QStringLiteral("Inherited Tables")) + nameRow("Person") + sectionEnd +
        section(QStringLiteral("Table Structure")) + nameRow("id") + nameRow("name") + rowStart +
        QStringLiteral("\n</TD>\n<TD>   </TD>\n</TR>\n") + sectionEnd;
    EXPECT_EQ(manager->getExportDescription(nullptr, true), head(QStringLiteral("Manager")) + body);

    // Exports the same table a second time, now into a folder; the body must not change with the
    // mode or the exporter.
    ExportFolder folder;
    QString const page = manager->getExportDescription(&folder.exporter, false);
    EXPECT_EQ(page, head(QStringLiteral("Manager")) + navigation(QStringLiteral("PMTableDerived")) + body + footer);
    EXPECT_EQ(folder.files(), QStringList({QStringLiteral("Manager.html"), QStringLiteral("pics/Manager.png"),
                                           QStringLiteral("pics/PMTableDerived.png")}));
}

// A column can describe itself without a page around it, and does so here with a null exporter.
TEST_F(TablePageTest, ColumnFragment)
{
    auto* table = new SqlTable(QPoint(0, 0), model);
    PMColumn* column = table->getNewColumn();
    column->setDataType(QStringLiteral("NUMERIC"));
    column->setLength(QStringLiteral("8"));
    column->setScale(QStringLiteral("2"));
    column->setDefault(QStringLiteral("<none>"));
    column->setPrimaryKey(true);
    // Set as well, yet the expected text has no row for it: the fragment lists the primary key,
    // the foreign key and the mandatory flag.
    column->setUniqueKey(true);
    column->setMandatory(true);
    // Stands in the cell of a flag that is set; the foreign key is not set here and leaves its
    // cell empty.
    QString const mark = QStringLiteral("<img src=\"CheckMark.png\" border=0>");
    EXPECT_EQ(column->getExportDescription(nullptr),
              QStringLiteral("<B>Description</B>\n<BR><BR>\n<BR><BR>\n<B>Details</B><BR><BR>\n<TABLE BORDER=\"1\">\n"
                             "  <TR><TD>Data Type</TD><TD>NUMERIC</TD></TR>\n"
                             "  <TR><TD>Length</TD><TD>8</TD></TR>\n"
                             "  <TR><TD>Decimals</TD><TD>2</TD></TR>\n"
                             "  <TR><TD>Default</TD><TD>&lt;none&gt;</TD></TR>\n"
                             "  <TR><TD>Primary Key</TD><TD><CENTER>") +
                  mark +
                  QStringLiteral("</CENTER></TD></TR>\n"
                                 "  <TR><TD>Foreign Key</TD><TD><CENTER></CENTER></TD></TR>\n"
                                 "  <TR><TD>Mandatory</TD><TD><CENTER>") +
                  mark + QStringLiteral("</CENTER></TD></TR>\n</TABLE>\n"));
}

} // namespace

namespace {

// The picture normally has the size of the box, which would need far too much memory here. It must
// be scaled down, and the page must state the size of the picture, not that of the box.
TEST_F(TablePageTest, AHugeBoxGivesABoundedPictureThatThePageStates)
{
    // Wide and Tall are long on one side, and Wide also starts at a negative position. Vast is
    // large on both sides, with 100000 * 100000 = 10,000,000,000 pixels.
    struct Case {
        char const* name;
        QRect geometry;
    };
    Case const cases[] = {
        {"Wide", QRect(-500000, 0, 1000000, 40)},
        {"Tall", QRect(0, 0, 60, 1000000)},
        {"Vast", QRect(0, 0, 100000, 100000)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* table = new SqlTable(QPoint(0, 0), model);
        table->setName(QString::fromLatin1(c.name));
        table->setGeometry(c.geometry);
        QString const page = table->getExportDescription(nullptr, true);
        QPixmap const registered = VTLReport::getPixmap(QStringLiteral("pics/") + table->getName() + QStringLiteral(".png"));
        ASSERT_FALSE(registered.isNull());
        EXPECT_LE(registered.width(), PMExportPage::pictureLimit);
        EXPECT_LE(registered.height(), PMExportPage::pictureLimit);
        // The sides can each be within their limit while the area is too large, so the area has
        // its own limit. The products are taken in 64 bits because the 10,000,000,000 pixels of
        // Vast do not fit into a 32-bit int.
        EXPECT_LE(qint64(registered.width()) * registered.height(), PMExportPage::picturePixels);
        EXPECT_LT(qint64(registered.width()) * registered.height(),
                  qint64(table->boundingRect().width()) * table->boundingRect().height());
        EXPECT_TRUE(page.contains(QStringLiteral("style=\"width: ") + QString::number(registered.width()) +
                                  QStringLiteral("px; height: ") + QString::number(registered.height()) +
                                  QStringLiteral("px;\"")));
    }
}

} // namespace

namespace {

// On a file system that ignores case, Item.html and ITEM.html would be one file and the second
// export would overwrite the first.
TEST_F(TablePageTest, TablesNamedAlikeUpToCaseGetTheirOwnFilesAndPictures)
{
    ExportFolder folder;
    auto* upper = new SqlTable(QPoint(0, 0), model);
    upper->setName(QStringLiteral("Item"));
    auto* lower = new SqlTable(QPoint(0, 0), model);
    lower->setName(QStringLiteral("ITEM"));
    QString const upperPage = upper->getExportDescription(&folder.exporter, false);
    QString const lowerPage = lower->getExportDescription(&folder.exporter, false);
    // Asked after both exports: the exporter has to give the same table the same name again, or
    // the file just written could not be found.
    QString const upperFile = folder.exporter.getPageFileName(upper);
    QString const lowerFile = folder.exporter.getPageFileName(lower);
    // Compared in lower case, since names that differ in case alone would still collide.
    EXPECT_NE(upperFile.toLower(), lowerFile.toLower());
    EXPECT_EQ(folder.read(upperFile), upperPage);
    EXPECT_EQ(folder.read(lowerFile), lowerPage);
    for (auto [table, page] : {std::pair{upper, upperPage}, std::pair{lower, lowerPage}}) {
        QString const picture = folder.exporter.getPictureFileName(table);
        EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"") + picture + QLatin1Char('"')));
        EXPECT_TRUE(folder.exists(picture));
    }
}

} // namespace

namespace {

// A name too long for a file name: the page, its picture element and the
// picture agree on the cut file, and nothing fails.
TEST_F(TablePageTest, ALongNameIsWrittenUnderItsCutFileName)
{
    ExportFolder folder;
    auto* table = new SqlTable(QPoint(0, 0), model);
    // 130 characters of two UTF-8 bytes each make 260 bytes, more than the 255 that common file
    // systems allow for a name. Cut to 100 characters it takes 200 bytes, plus 5 for ".html".
    table->setName(QString(130, QChar(0xe9)));
    Diagnostics::Capture capture;
    QString const page = table->getExportDescription(&folder.exporter, false);
    // Cutting the name is normal work and must not produce a message.
    EXPECT_EQ(capture.texts(), QStringList());
    QString const pageFile = folder.exporter.getPageFileName(table);
    QString const pictureFile = folder.exporter.getPictureFileName(table);
    EXPECT_EQ(pageFile, QString(100, QChar(0xe9)) + QStringLiteral(".html"));
    EXPECT_FALSE(page.isEmpty());
    EXPECT_EQ(folder.read(pageFile), page);
    EXPECT_TRUE(folder.exists(pictureFile));
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"") + MVCExportHTML::encodeLink(pictureFile) + QLatin1Char('"')));
    // The cut concerns files alone; the title still shows all 130 characters.
    EXPECT_TRUE(page.contains(QStringLiteral("<title> ") + table->getName() + QStringLiteral(" </title>")));
}

// Links in the folder, to files outside it or to nothing: the page, the
// picture and the class icon replace them, and the outside stays untouched.
TEST_F(TablePageTest, LinksInTheFolderAreReplacedAndTheOutsideStaysUnchanged)
{
    ExportFolder folder;
    QTemporaryDir outside;
    // The last target does not exist, so its link leads nowhere. Writing through that link would
    // create icon.png outside the folder, which the last check in the loop below rules out.
    struct Case {
        char const* file;
        char const* target;
        bool targetExists;
    } const cases[] = {
        {"Customer.html", "page.html", true},
        {"pics/Customer.png", "picture.png", true},
        {"pics/PMTableNormal.png", "icon.png", false},
    };
    for (Case const& c : cases) {
        QString const target = outside.path() + QLatin1Char('/') + QLatin1String(c.target);
        if (c.targetExists)
            testsupport::writeFile(target, "outside");
        ASSERT_TRUE(QFile::link(target, folder.path(QLatin1String(c.file)))) << c.file;
    }
    QString const page = customer()->getExportDescription(&folder.exporter, false);
    EXPECT_EQ(folder.read(QStringLiteral("Customer.html")), page);
    for (Case const& c : cases) {
        QString const target = outside.path() + QLatin1Char('/') + QLatin1String(c.target);
        QFileInfo const info(folder.path(QLatin1String(c.file)));
        // isFile follows a link to its target, so it would also be true for a link left in place;
        // isSymLink is needed to tell the two apart.
        EXPECT_TRUE(info.isFile() && !info.isSymLink()) << c.file;
        if (c.targetExists)
            EXPECT_EQ(testsupport::readFile(target), QByteArray("outside")) << c.file;
        else
            EXPECT_FALSE(QFileInfo::exists(target)) << c.file;
    }
    // Shows that a readable icon took the place of the dead link, not just some file.
    EXPECT_FALSE(QImage(folder.path(QStringLiteral("pics/PMTableNormal.png"))).isNull());
}

// The class icon is looked at once per export: a later table of the class
// neither checks nor writes it again; a new export does.
TEST_F(TablePageTest, TheClassIconIsHandledOncePerExport)
{
    ExportFolder folder;
    QString const icon = QStringLiteral("pics/PMTableNormal.png");
    addTable(model, QStringLiteral("first"))->getExportDescription(&folder.exporter, false);
    ASSERT_TRUE(folder.exists(icon));
    // Removing the icon makes a second look visible: if the exporter checked again for the next
    // table, it would find the icon missing and write it anew.
    QFile::remove(folder.path(icon));
    addTable(model, QStringLiteral("second"))->getExportDescription(&folder.exporter, false);
    EXPECT_FALSE(folder.exists(icon));
    EXPECT_TRUE(folder.exists(QStringLiteral("second.html")));
    // A new exporter on the same folder has no memory of the icon handled before, so it finds the
    // gap and fills it.
    MVCExportHTML next(folder.dir.path());
    addTable(model, QStringLiteral("third"))->getExportDescription(&next, false);
    EXPECT_TRUE(folder.exists(icon));
}

// A picture that could not be made (no GUI application) gives no file and no
// registration; its element states one pixel, as for an empty picture.
TEST_F(TablePageTest, ANullPictureIsNeitherWrittenNorRegistered)
{
    ExportFolder folder;
    auto* table = new SqlTable(QPoint(0, 0), model);
    table->setName(QStringLiteral("Nothing"));
    // Tries both output modes, as each has its own way of storing a picture: a file in the folder
    // or an entry in the registry.
    PMExportPage::doPublishPicture(&folder.exporter, table, QPixmap(), false);
    PMExportPage::doPublishPicture(&folder.exporter, table, QPixmap(), true);
    EXPECT_TRUE(folder.files().isEmpty());
    EXPECT_TRUE(VTLReport::getPixmap(QStringLiteral("pics/Nothing.png")).isNull());
    EXPECT_EQ(PMExportPage::getPictureElement(QStringLiteral("pics/Nothing.png"), QPixmap()),
              picture(QStringLiteral("pics/Nothing.png"), 1, 1));
}

} // namespace
