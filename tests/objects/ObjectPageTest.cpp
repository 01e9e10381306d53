/*
 * Exports objects as HTML pages and compares them with text put together from shared page pieces.
 * Text mode returns head and body and leaves the folder empty, while file mode adds navigation and
 * footer and also writes the page and its pictures. The undrawn kinds run through one table of
 * factories; views have their own fixture, because their page also shows a picture and the
 * columns. The tests of a fixture build their objects on one model, and loops over kinds delete
 * each object before making the next.
 */
#include "TestModel.h"

#include "PageSupport.h"

#include <QImage>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

using namespace testcommon;
using namespace pagesupport;

namespace {

// The kinds with the CREATE text a module would give them.
template <typename T>
class Sql : public T {
public:
    explicit Sql(PMModel* model) : T(model) {}
    // The angle brackets reveal whether the page escapes the SQL. The name is reached through this
    // because the base class depends on the template parameter.
    QString getSQLCreate(bool) override { return QStringLiteral("CREATE ") + this->getName() + QStringLiteral(" <body>"); }
};

// The template above passes on a model alone, whereas a view also needs a position, so it gets its
// own class.
class SqlView : public PMView {
public:
    SqlView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}
    QString getSQLCreate(bool) override { return QStringLiteral("CREATE VIEW ") + getName() + QStringLiteral(" AS a<b"); }
    QString getSQLDrop(bool) override { return QString(); }
};

// The SQL goes in as it is given, so callers must pass it already escaped, the way it should
// appear on the page.
QString definition(QString const& caption, QString const& sql)
{
    return section(caption) + QStringLiteral("\t    <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n\t    <TD>") + sql +
           QStringLiteral("</TD>\n\t    </TR>\n") + sectionEnd;
}

QString const headingEnd = QStringLiteral("       </DL>\n       <P>\n       <P>\n");

// One undrawn kind: how to make it, its heading noun and its class name.
struct Kind {
    char const* noun;
    char const* className;
    // The lambdas return different classes, and each pointer is converted to the common base here.
    // The tests delete what they get back.
    std::function<MVCModel*(PMModel*)> make;
};

// The placeholder test takes the first entry and expects a procedure, so the order matters there.
std::vector<Kind> const kinds = {
    {"Procedure", "PMProcedure", [](PMModel* m) { return new Sql<PMProcedure>(m); }},
    {"Function", "PMFunction", [](PMModel* m) { return new Sql<PMFunction>(m); }},
    {"Trigger", "PMTrigger", [](PMModel* m) { return new Sql<PMTrigger>(m); }},
    {"Sequence", "PMSequence", [](PMModel* m) { return new Sql<PMSequence>(m); }},
};

void setNotes(MVCModel* object, QString const& annotation, QString const& description)
{
    // Sequences are not stored code and have setters of their own, hence the two casts. An object
    // that is neither is left unchanged.
    if (auto* code = qobject_cast<PMStoredCode*>(object)) {
        code->setAnnotation(annotation);
        code->setDescription(description);
    } else if (auto* sequence = qobject_cast<PMSequence*>(object)) {
        sequence->setAnnotation(annotation);
        sequence->setDescription(description);
    }
}

class ObjectPageTest : public ::testing::Test {
protected:
    Project project;
    // Members are initialised in the order they are declared, so the project has to stay above
    // this line.
    TestModel* model = project.model;
};

TEST_F(ObjectPageTest, StoredCodeAndSequencePagesInBothModes)
{
    // The sequence's heading keeps its own word whatever the model calls sequences.
    model->aliasSequence = QStringLiteral("Generator");
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.noun);
        ExportFolder folder;
        MVCModel* object = kind.make(model);
        object->setName(QStringLiteral("calc"));
        // The leading tab and the trailing space must be gone from the page, which shows "Works it
        // out".
        object->setComment(QStringLiteral("\tWorks it out "));
        // The two notes are treated differently: the annotation loses its paragraph tags and
        // becomes "Fast", while the ampersand in the description is kept and escaped.
        setNotes(object, QStringLiteral("<p>Fast</p>"), QStringLiteral("Uses & keeps"));
        QString const noun = QString::fromLatin1(kind.noun);
        // The comment and annotation blocks end with a line break but the description block does
        // not, so the closing lines follow it directly. Both modes share this body.
        QString const body =
            QStringLiteral("       <H2> ") + noun +
            QStringLiteral(" calc</H2>\n       <HR>\n       <DL>\n       <PRE> Comment \n       Works it out</PRE>\n"
                           "       <PRE> Annotation \n       Fast</PRE>\n"
                           "       <PRE> Description \n       Uses &amp; keeps</PRE>") +
            headingEnd + definition(noun + QStringLiteral(" Definition"), QStringLiteral("CREATE calc &lt;body&gt;"));
        // Text mode runs first, while the folder is still empty, so the next check can prove that
        // it wrote nothing.
        EXPECT_EQ(object->getExportDescription(&folder.exporter, true), head(QStringLiteral("calc")) + body);
        EXPECT_TRUE(folder.files().isEmpty());

        QString const page = object->getExportDescription(&folder.exporter, false);
        QString const className = QString::fromLatin1(kind.className);
        EXPECT_EQ(page, head(QStringLiteral("calc")) + navigation(className) + body + footer);
        // The returned text and the file on disk must be identical, so a caller may use either.
        EXPECT_EQ(folder.read(QStringLiteral("calc.html")), page);
        EXPECT_EQ(folder.files(),
                  QStringList({QStringLiteral("calc.html"), QStringLiteral("pics/") + className + QStringLiteral(".png")}));
        delete object;
    }
}

TEST_F(ObjectPageTest, EmptyNotesLeaveOnlyTheCommentBlock)
{
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.noun);
        MVCModel* object = kind.make(model);
        // Text mode works without an exporter. The closing lines come straight after the comment
        // block in the expected fragment, so an empty annotation or description must leave no
        // block behind.
        EXPECT_TRUE(object->getExportDescription(nullptr, true)
                        .contains(QStringLiteral("<PRE> Comment \n       </PRE>\n") + headingEnd +
                                  QStringLiteral("       <BR>\n")));
        delete object;
    }
}

TEST_F(ObjectPageTest, PlaceholdersInNamesStayAsTheyAre)
{
    MVCModel* procedure = kinds.front().make(model);
    // QString's arg() also replaces markers inside text inserted by an earlier call. A page built
    // with chained calls would therefore put later values into this name, so the markers must come
    // through in the heading, title and SQL.
    procedure->setName(QStringLiteral("%1 %2 %3 %4"));
    QString const page = procedure->getExportDescription(nullptr, false);
    EXPECT_EQ(page, QString());  // no folder to write into
    ExportFolder folder;
    QString const written = procedure->getExportDescription(&folder.exporter, false);
    EXPECT_TRUE(written.startsWith(head(QStringLiteral("%1 %2 %3 %4")) + navigation(QStringLiteral("PMProcedure"))))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("<H2> Procedure %1 %2 %3 %4</H2>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<TD>CREATE %1 %2 %3 %4 &lt;body&gt;</TD>")));
    delete procedure;
}

TEST_F(ObjectPageTest, AnUnwritablePageIsReportedAndAnswersEmpty)
{
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.noun);
        QTemporaryDir dir;
        // The folder "missing" is never created, so opening the page file for writing fails.
        MVCExportHTML exporter(dir.path() + QStringLiteral("/missing"));
        MVCModel* object = kind.make(model);
        object->setName(QStringLiteral("calc"));
        Diagnostics::Capture capture;
        EXPECT_EQ(object->getExportDescription(&exporter, false), QString());
        EXPECT_TRUE(capture.contains(QStringLiteral("ERROR: Export...: Failed to write ") + dir.path() +
                                     QStringLiteral("/missing/calc.html")))
            << capture.texts().join(QLatin1Char('\n')).toStdString();
        delete object;
    }
}

class ViewPageTest : public ObjectPageTest {
protected:
    // Gives a view with two columns, of which just the second has a comment, so the page shows a
    // column row with and without one. The callers leave the view on the model.
    SqlView* orders()
    {
        auto* view = new SqlView(QPoint(250, 180), model);
        view->setName(QStringLiteral("Orders"));
        view->setColumns({QStringLiteral("id"), QStringLiteral("total")});
        // The columns are fetched after setColumns has made them. Index 1 is "total", and its
        // comment has outer spaces to trim and brackets to escape.
        auto columns = view->getModels(QString(), QString(), QStringLiteral("PMViewColumn"), -1);
        columns.at(1)->setComment(QStringLiteral(" in <cents> "));
        // A painter needs a device to work on, so a small throwaway image serves here. The size
        // has to be settled before body() reads it.
        QImage scratch(10, 10, QImage::Format_RGB32);
        QPainter painter(&scratch);
        view->doAdjustToText(&painter);
        return view;
    }

    static QString body(PMView* view)
    {
        // The picture's width and height come from the view itself, as text sizes vary with the
        // fonts of the machine. The rest is fixed to what orders() sets up, so it suits no other
        // view.
        QRect const box = view->boundingRect();
        return QStringLiteral("       <H2> View Orders</H2>\n       <HR>\n       <DL>\n       <PRE> Comment \n       </PRE>\n") +
               headingEnd + picture(QStringLiteral("pics/Orders.png"), box.width(), box.height()) +
               QStringLiteral("       <HR>\n       <P>\n") + section(QStringLiteral("View Structure")) +
               QStringLiteral("<TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n<TD>id\n</TD>\n</TR>\n"
                              "<TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n<TD>total\n"
                              "<BR> &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;in &lt;cents&gt;\n</TD>\n</TR>\n") +
               sectionEnd + definition(QStringLiteral("View Definition"), QStringLiteral("CREATE VIEW Orders AS a&lt;b"));
    }
};

bool hasDarkPixels(QImage const& image)
{
    // Grey values run from 0 for black to 255 for white, so a blank white picture has no pixel
    // below 100 and gives false. A null image has no rows and gives false too.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST_F(ViewPageTest, TextOnlyPageIsExactAndRegistersThePicture)
{
    ExportFolder folder;
    SqlView* view = orders();
    EXPECT_EQ(view->getExportDescription(&folder.exporter, true), head(QStringLiteral("Orders")) + body(view));
    EXPECT_TRUE(folder.files().isEmpty());
    // Nothing is on disk in text mode, so the picture is looked up under the same path that the
    // page's text refers to.
    QPixmap const registered = VTLReport::getPixmap(QStringLiteral("pics/Orders.png"));
    ASSERT_FALSE(registered.isNull());
    EXPECT_EQ(registered.size(), view->boundingRect().size());
    EXPECT_TRUE(hasDarkPixels(registered.toImage()));
}

TEST_F(ViewPageTest, FileModeWritesPagePictureAndClassIcon)
{
    ExportFolder folder;
    SqlView* view = orders();
    QString const page = view->getExportDescription(&folder.exporter, false);
    EXPECT_EQ(page, head(QStringLiteral("Orders")) + navigation(QStringLiteral("PMView")) + body(view) + footer);
    EXPECT_EQ(folder.read(QStringLiteral("Orders.html")), page);
    EXPECT_EQ(folder.files(), QStringList({QStringLiteral("Orders.html"), QStringLiteral("pics/Orders.png"),
                                           QStringLiteral("pics/PMView.png")}));
    // Loading the file back checks what was really written to disk rather than the pixmap held in
    // memory.
    QImage const picture(folder.path(QStringLiteral("pics/Orders.png")));
    EXPECT_EQ(picture.size(), view->boundingRect().size());
    EXPECT_TRUE(hasDarkPixels(picture));
}

TEST_F(ViewPageTest, HostileNamesOfEveryKindAreEscapedAndStayInsideTheFolder)
{
    // The shared table is const, so the view is added to a copy.
    std::vector<Kind> all = kinds;
    all.push_back({"View", "PMView", [](PMModel* m) { return new SqlView(QPoint(0, 0), m); }});
    for (Kind const& kind : all) {
        for (HostileName const& hostile : hostileNames) {
            SCOPED_TRACE(std::string(kind.noun) + " " + hostile.name);
            QTemporaryDir parent;
            // The export folder sits one level down, alone in its parent, so a page name that
            // climbs out with a parent path would leave a visible extra entry there.
            QDir(parent.path()).mkpath(QStringLiteral("out/pics"));
            MVCExportHTML exporter(parent.path() + QStringLiteral("/out"));
            MVCModel* object = kind.make(model);
            QString const name = QString::fromUtf8(hostile.name);
            QString const escaped = QString::fromUtf8(hostile.escaped);
            object->setName(name);
            // The same text serves as name and comment, so title, heading and comment block are
            // each checked for escaping.
            object->setComment(name);
            QString const page = object->getExportDescription(&exporter, false);
            EXPECT_TRUE(page.contains(QStringLiteral("<title> ") + escaped + QStringLiteral(" </title>")));
            EXPECT_TRUE(page.contains(QStringLiteral("<H2> ") + QString::fromLatin1(kind.noun) + QLatin1Char(' ') +
                                      escaped + QStringLiteral("</H2>")));
            EXPECT_TRUE(page.contains(QStringLiteral("<PRE> Comment \n       ") + escaped + QStringLiteral("</PRE>")));
            // A name with nothing to escape must appear as it is, so its absence can be demanded
            // only when the two forms differ.
            if (escaped != name) {
                EXPECT_FALSE(page.contains(name));
            }
            EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
            // The exporter is asked for the file name, since an object's name may not be usable as
            // one.
            EXPECT_TRUE(QFile::exists(parent.path() + QStringLiteral("/out/") + exporter.getPageFileName(object)));
            delete object;
        }
    }
}

} // namespace
