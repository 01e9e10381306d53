/*
 * Compares the HTML page that a domain returns from getExportDescription with exact strings or
 * fragments. The fixture supplies a filled domain and the middle part of its page, and the tests
 * put the shared head, navigation and footer around that part as the mode demands. With true as
 * the second argument the page is only returned, and some tests then pass no exporter at all; with
 * false it is also written to the exporter's folder, together with a class icon. Further tests
 * cover empty notes, an icon already present, a page that cannot be written, and the escaping of
 * names and texts.
 */
#include "TestModel.h"

#include "PageSupport.h"

#include <gtest/gtest.h>

using namespace testcommon;
using namespace pagesupport;

namespace {

class DomainPageTest : public ::testing::Test {
protected:
    Project project;
    // Initialised from project, so it has to stay declared after it: members are set up in the
    // order of their declaration.
    PMModel* model = project.model;

    // The values are picked to show what the page does with them: the comment and description
    // carry padding that must be trimmed, the annotation and description carry tags that must go.
    // Precision 1 is 12 while body() has no row for it, so a page that printed it would fail the
    // exact comparison.
    PMDomain* money()
    {
        PMDomain* domain = model->getNewDomain();
        domain->setName(QStringLiteral("Money"));
        domain->setComment(QStringLiteral("  Amounts \n"));
        domain->setAnnotation(QStringLiteral("<b>Two</b> places"));
        domain->setDescription(QStringLiteral(" Cents <i>kept</i> "));
        domain->setDataType(QStringLiteral("NUMERIC"));
        domain->setPrecision1(QStringLiteral("12"));
        domain->setLength(QStringLiteral("10"));
        domain->setScale(QStringLiteral("2"));
        domain->setDefault(QStringLiteral("0"));
        return domain;
    }

    // Has to match character for character, line breaks included: the comment and annotation
    // blocks end in a newline, but the description's PRE is followed directly by the spaces before
    // the closing DL.
    static QString body()
    {
        return QStringLiteral("       <H2> Domain Money</H2>\n       <HR>\n       <DL>\n       <PRE> Comment \n"
                              "       Amounts</PRE>\n"
                              "       <PRE> Annotation \n       Two places</PRE>\n"
                              "       <PRE> Description \n       Cents kept</PRE>"
                              "       </DL>\n       <P>\n       <P>\n") +
               section(QStringLiteral("Domain Details")) +
               QStringLiteral("       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n"
                              "           <TD>Data Type</TD><TD>NUMERIC</TD></TR>\n"
                              "       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n"
                              "           <TD>Length</TD><TD>10</TD></TR>\n"
                              "       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n"
                              "           <TD>Decimals</TD><TD>2</TD></TR>\n"
                              "       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n"
                              "           <TD>Default</TD><TD>0</TD></TR>\n") +
               sectionEnd;
    }
};

// A working exporter is passed although nothing may be written, so the empty folder shows that the
// flag alone holds back the files.
TEST_F(DomainPageTest, TextOnlyPageIsHeadHeadingAndDetailsAndWritesNothing)
{
    ExportFolder folder;
    PMDomain* domain = money();
    EXPECT_EQ(domain->getExportDescription(&folder.exporter, true), head(QStringLiteral("Money")) + body());
    EXPECT_TRUE(folder.files().isEmpty());
    EXPECT_TRUE(VTLReport::getPixmap(QStringLiteral("pics/Money.png")).isNull());
}

// File mode puts the navigation between head and body and adds the footer. The returned text and
// the file must be identical, so callers may use either.
TEST_F(DomainPageTest, FileModeWritesThePageAndTheClassIconOnly)
{
    ExportFolder folder;
    PMDomain* domain = money();
    QString const page = domain->getExportDescription(&folder.exporter, false);
    EXPECT_EQ(page, head(QStringLiteral("Money")) + navigation(QStringLiteral("PMDomain")) + body() + footer);
    EXPECT_EQ(folder.read(QStringLiteral("Money.html")), page);
    // The page is named after the domain but the icon after the class. The list is compared as a
    // whole, so one extra file fails the test.
    EXPECT_EQ(folder.files(), QStringList({QStringLiteral("Money.html"), QStringLiteral("pics/PMDomain.png")}));
    // QImage is null when the bytes cannot be decoded, so this checks for a real picture and not
    // just for a file of that name.
    EXPECT_FALSE(QImage(folder.path(QStringLiteral("pics/PMDomain.png"))).isNull());
}

TEST_F(DomainPageTest, EmptyNotesKeepTheCommentBlockAndLeaveOutTheOthers)
{
    PMDomain* domain = model->getNewDomain();
    QString const page = domain->getExportDescription(nullptr, true);
    EXPECT_TRUE(page.contains(QStringLiteral("       <H2> Domain </H2>\n       <HR>\n       <DL>\n"
                                             "       <PRE> Comment \n       </PRE>\n       </DL>\n")))
        << page.toStdString();
    // These words serve as block headings only, so their absence from the page means that the
    // whole block was left out, unlike the comment block, which stays with an empty text.
    EXPECT_FALSE(page.contains(QStringLiteral("Annotation")));
    EXPECT_FALSE(page.contains(QStringLiteral("Description")));
}

TEST_F(DomainPageTest, AnExistingClassIconIsKept)
{
    ExportFolder folder;
    // The content is deliberately no picture: if the export wrote the icon again, the bytes would
    // differ from this text.
    testsupport::writeFile(folder.path(QStringLiteral("pics/PMDomain.png")), "earlier");
    money()->getExportDescription(&folder.exporter, false);
    EXPECT_EQ(testsupport::readFile(folder.path(QStringLiteral("pics/PMDomain.png"))), QByteArray("earlier"));
}

TEST_F(DomainPageTest, AnUnwritablePageIsReportedAndAnswersEmpty)
{
    QTemporaryDir dir;
    // The folder is never created, so opening the page for writing fails. The export must then
    // return an empty string instead of the page it had built, and count one failure.
    MVCExportHTML exporter(dir.path() + QStringLiteral("/missing"));
    Diagnostics::Capture capture;
    EXPECT_EQ(money()->getExportDescription(&exporter, false), QString());
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to write ") + dir.path() + QStringLiteral("/missing/Money.html")))
        << capture.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(exporter.getFailureCount(), 1);
}

TEST_F(DomainPageTest, ModelTextsAreEscaped)
{
    PMDomain* domain = model->getNewDomain();
    domain->setName(QStringLiteral("D"));
    domain->setComment(QStringLiteral("a < b & c"));
    domain->setDefault(QStringLiteral("'x'"));
    domain->setLength(QStringLiteral("<10>"));
    // This text holds tags, so its entity is decoded to a plain character first and escaped again
    // for the page. The result is 1 &lt; 2, not a doubly escaped &amp;lt;. The comment above has
    // no tags and is escaped as it stands.
    domain->setDescription(QStringLiteral("<p>1 &lt; 2</p>"));
    QString const page = domain->getExportDescription(nullptr, true);
    EXPECT_TRUE(page.contains(QStringLiteral("       a &lt; b &amp; c</PRE>\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<TD>Default</TD><TD>&#39;x&#39;</TD>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<TD>Length</TD><TD>&lt;10&gt;</TD>")));
    EXPECT_TRUE(page.contains(QStringLiteral("       1 &lt; 2</PRE>")));
}

TEST_F(DomainPageTest, HostileNamesAreEscapedAndStayInsideTheFolder)
{
    for (HostileName const& hostile : hostileNames) {
        SCOPED_TRACE(hostile.name);
        QTemporaryDir parent;
        // The export folder lies inside a parent of its own, so a file written one level up would
        // show as a second entry beside out.
        QDir(parent.path()).mkpath(QStringLiteral("out/pics"));
        MVCExportHTML exporter(parent.path() + QStringLiteral("/out"));
        PMDomain* domain = model->getNewDomain();
        domain->setName(QString::fromUtf8(hostile.name));
        QString const page = domain->getExportDescription(&exporter, false);
        QString const escaped = QString::fromUtf8(hostile.escaped);
        EXPECT_TRUE(page.contains(QStringLiteral("<title> ") + escaped + QStringLiteral(" </title>")));
        EXPECT_TRUE(page.contains(QStringLiteral("<H2> Domain ") + escaped + QStringLiteral("</H2>")));
        EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"summary.html\">")));
        // A name that escaping leaves unchanged must appear in the page as it is, so the check for
        // the raw form applies only where the two differ.
        if (escaped != QString::fromUtf8(hostile.name)) {
            EXPECT_FALSE(page.contains(QString::fromUtf8(hostile.name)));
        }
        EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
        // The file name is asked from the exporter, since it need not equal the domain's name; it
        // must be a single path component.
        QString const file = exporter.getPageFileName(domain);
        EXPECT_FALSE(file.contains(QLatin1Char('/')));
        QFile written(parent.path() + QStringLiteral("/out/") + file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(written.readAll()), page);
        // The model is shared by all rounds, so the domain is removed before the next name is
        // tried.
        delete domain;
    }
}

// Annotation and description lose their tags only when they hold tags; a
// plain text keeps every character and its line breaks, escaped.
TEST_F(DomainPageTest, NotesLoseRealTagsOnly)
{
    // Each note is given with the text expected in the page. In "5 < 6 <i>it</i>" the first sign
    // is no tag and is escaped while the italics go; "a<b and b>c" resembles a tag but is kept
    // whole; "<b></b>" leaves nothing, yet its block is still printed.
    struct Case {
        char const* note;
        char const* shown;
    } const cases[] = {
        {"Line one\n<b>bold</b> text", "Line one\nbold text"},
        {"5 < 6 <i>it</i>", "5 &lt; 6 it"},
        {"Kept for a<b and b>c tests", "Kept for a&lt;b and b&gt;c tests"},
        {"first\n  second & third", "first\n  second &amp; third"},
        {"<b></b>", ""},
    };
    for (Case const& c : cases) {
        PMDomain* domain = model->getNewDomain();
        domain->setName(QStringLiteral("D"));
        domain->setAnnotation(QString::fromUtf8(c.note));
        domain->setDescription(QString::fromUtf8(c.note));
        QString const shown = QString::fromUtf8(c.shown);
        QString const page = domain->getExportDescription(nullptr, true);
        // One fragment spans both notes, so it also fixes their order and the line break between
        // them.
        EXPECT_TRUE(page.contains(QStringLiteral("       <PRE> Annotation \n       ") + shown +
                                  QStringLiteral("</PRE>\n       <PRE> Description \n       ") + shown +
                                  QStringLiteral("</PRE>       </DL>")))
            << c.note << "\n" << page.toStdString();
        delete domain;
    }
}

} // namespace
