/*
 * Tests diagrams of boxes and lines: how a line glued to boxes follows them, what happens to the
 * glue when either side is deleted, where a segment leaves a box, how a diagram is saved and read
 * back, and which pixels it paints. Most glue and file tests start from GluedDiagram, whose line
 * is tied to two boxes by pairs of partner handles, one on the line and one on the box. The file
 * tests save through the diagram, read the XML with MVCModelFile and load it into a diagram in a
 * second project. Failing reads and saves are checked for leaving earlier data untouched.
 */
#include "DHandle.h"
#include "Diagnostics.h"
#include "DLine.h"
#include "DRectangle.h"
#include "PlatformTestTypes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A diagram in its project with two boxes and a line glued from the first to the second.
struct GluedDiagram {
    // The order of these members matters: they are initialised from top to bottom, box() needs
    // diagram, and glued() needs both boxes.
    MVCContainer project{nullptr, "project"};
    TDiagram* diagram = new TDiagram(&project);
    DRectangle* first = box(QRect(0, 0, 50, 50), "first");
    DRectangle* second = box(QRect(200, 0, 50, 50), "second");
    DLine* line = glued();

    DRectangle* box(QRect const& geometry, char const* name)
    {
        auto* r = new DRectangle(geometry.topLeft(), diagram, name);
        r->setGeometry(geometry);
        return r;
    }
    DLine* glued()
    {
        // Both ends start at (0, 0); gluing is what moves them to the centres of their boxes.
        auto* l = new DLine(QPoint(0, 0), diagram, "link");
        l->doGlue(DLine::EndBegin, first);
        l->doGlue(DLine::EndEnd, second);
        return l;
    }
};

// Null when the box has no glue handle or several, so a caller's null check also proves the count
// is one.
DHandle* onlyGlueHandle(DRectangle* box)
{
    QList<DHandle*> handles = box->getGlueHandles();
    return handles.size() == 1 ? handles.first() : nullptr;
}

} // namespace

TEST(DiagramGlue, GluedLineFollowsItsBoxes)
{
    GluedDiagram g;
    EXPECT_EQ(g.line->connector(DLine::EndBegin), g.first);
    EXPECT_EQ(g.line->connector(DLine::EndEnd), g.second);

    struct Case {
        DRectangle* box;
        DHandle* lineHandle;
        int place;
    };
    // Begin belongs to the first box with place 0, end to the second with place 1. The partner
    // links are checked in both directions, because following a box and cleaning up after a
    // deletion need to get from either handle to the other.
    for (Case const& k : {Case{g.first, g.line->getHandleBegin(), 0}, Case{g.second, g.line->getHandleEnd(), 1}}) {
        SCOPED_TRACE(k.place);
        DHandle* glue = onlyGlueHandle(k.box);
        ASSERT_NE(glue, nullptr);
        EXPECT_EQ(glue->getHandleType(), 2);
        EXPECT_EQ(glue->getPartnerPlace(), k.place);
        EXPECT_EQ(glue->getPartnerLine(), g.line);
        EXPECT_EQ(glue->getPartner(), k.lineHandle);
        EXPECT_EQ(k.lineHandle->getPartner(), glue);
        EXPECT_EQ(k.lineHandle->connector(), k.box);
    }
    // QRect's right and bottom are inclusive, so the centre of a 50 x 50 box at (0, 0) is 49 / 2 =
    // 24 in both directions, not 25.
    EXPECT_EQ(g.line->getPoints().first(), g.first->boundingRect().center());
    EXPECT_EQ(g.line->getPoints().last(), g.second->boundingRect().center());

    // The second box goes from (200, 0) to (230, 100), so the line's last point must become (254,
    // 124) while the first stays at (24, 24).
    g.second->moveBy(QPoint(30, 100));
    EXPECT_EQ(g.line->getPoints().last(), QRect(230, 100, 50, 50).center());
    EXPECT_EQ(g.line->getHandleEnd()->getPosition(), QRect(230, 100, 50, 50).center());
    EXPECT_EQ(g.line->getPoints().first(), QRect(0, 0, 50, 50).center());

    // Resizing must move the glued end just as moving does: the centre goes from (24, 24) to (49,
    // 49) although the top left corner stays.
    g.first->handleStep(g.first->getHandleResize(), QPoint(50, 50)); // now 100 x 100
    EXPECT_EQ(g.first->boundingRect(), QRect(0, 0, 100, 100));
    EXPECT_EQ(g.line->getPoints().first(), QRect(0, 0, 100, 100).center());
    EXPECT_EQ(g.line->getHandleBegin()->getPosition(), QRect(0, 0, 100, 100).center());

    // Moving the begin to the other box releases the first.
    g.line->doGlue(DLine::EndBegin, g.second);
    EXPECT_TRUE(g.first->getGlueHandles().isEmpty());
    // Two handles now, since the line's end was glued to this box already and its begin has joined
    // it.
    EXPECT_EQ(g.second->getGlueHandles().size(), 2);
    EXPECT_EQ(g.line->connector(DLine::EndBegin), g.second);
    // Gluing to null releases the end; the box loses that one handle and keeps the one for the
    // line's other end.
    g.line->doGlue(DLine::EndBegin, nullptr);
    EXPECT_EQ(g.line->connector(DLine::EndBegin), nullptr);
    EXPECT_EQ(g.second->getGlueHandles().size(), 1);
}

TEST(DiagramGlue, DeletingABoxUngluesTheLine)
{
    GluedDiagram g;
    // The line has to survive its box: its begin loses connector and partner, while its end stays
    // glued and keeps following.
    delete g.first;
    EXPECT_EQ(g.line->connector(DLine::EndBegin), nullptr);
    EXPECT_EQ(g.line->getHandleBegin()->getPartner(), nullptr);
    EXPECT_EQ(g.line->connector(DLine::EndEnd), g.second);
    g.second->moveBy(QPoint(10, 10));
    EXPECT_EQ(g.line->getPoints().last(), g.second->boundingRect().center());
    // With the line gone, the remaining box must not keep a handle whose partner no longer exists.
    delete g.line;
    EXPECT_TRUE(g.second->getGlueHandles().isEmpty());
}

TEST(DiagramGlue, DeletingTheLineRemovesGlueHandles)
{
    GluedDiagram g;
    delete g.line;
    EXPECT_TRUE(g.first->getGlueHandles().isEmpty());
    EXPECT_TRUE(g.second->getGlueHandles().isEmpty());
    // Moving a box updates the lines glued to it, so this exercises that path right after the line
    // has been deleted.
    g.first->moveBy(QPoint(5, 5));
}

// A line from box a to box b and a loop from b to b. Deleting b first
// leaves the lines' handles at b unglued without partners; deleting the
// diagram then takes every box, line and handle, whichever of them goes
// first, and a line that goes leaves no glue handle behind on a box that
// stays.
TEST(DiagramGlue, DeletingTheDiagramWithGluedLines)
{
    struct Case {
        char const* title;
        // Creation order decides whether the line comes before or after the boxes among the
        // diagram's children, and so which is reached first when the diagram deletes them. The
        // loop is created last in all four cases.
        bool lineFirst;
        bool deleteLoopedBoxFirst;
    };
    Case const cases[] = {
        {"line before boxes", true, false},
        {"boxes before line", false, false},
        {"line before boxes, looped box deleted first", true, true},
        {"boxes before line, looped box deleted first", false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        MVCContainer project(nullptr, "project");
        auto* diagram = new TDiagram(&project);
        DLine* line = c.lineFirst ? new DLine(QPoint(0, 0), diagram, nullptr) : nullptr;
        auto* a = new DRectangle(QPoint(0, 0), diagram, nullptr);
        auto* b = new DRectangle(QPoint(100, 0), diagram, nullptr);
        if (!line)
            line = new DLine(QPoint(0, 0), diagram, nullptr);
        line->doGlue(DLine::EndBegin, a);
        line->doGlue(DLine::EndEnd, b);
        auto* loop = new DLine(QPoint(0, 0), diagram, nullptr);
        loop->doGlue(DLine::EndBegin, b);
        loop->doGlue(DLine::EndEnd, b);
        // One handle comes from the line's end and two from the loop, which has both ends on b.
        ASSERT_EQ(b->getGlueHandles().size(), 3);

        // QPointer turns null when its object is destroyed, so this list can be checked after the
        // delete. findChildren searches recursively, which takes in handles below the boxes and
        // lines as well.
        QList<QPointer<QObject>> everything{diagram};
        for (QObject* object : diagram->findChildren<QObject*>())
            everything.append(object);
        // The lambda copies these guarded pointers, so it can tell a box that is already gone from
        // one that still stands.
        QPointer<DRectangle> const boxes[] = {a, b};
        for (DLine* each : {line, loop}) {
            // QObject emits destroyed from its own destructor, after DLine's destructor has
            // finished. By then the line must have removed its glue handles, so one without a
            // partner on a living box was left behind.
            QObject::connect(each, &QObject::destroyed, [boxes] {
                for (QPointer<DRectangle> const& box : boxes) {
                    if (!box)
                        continue;
                    for (DHandle* glue : box->getGlueHandles())
                        EXPECT_NE(glue->getPartner(), nullptr) << "a glue handle outlived its line";
                }
            });
        }

        if (c.deleteLoopedBoxFirst) {
            delete b;
            // These are the three handles that were glued to b; the line's begin is left out
            // because it must stay glued to a.
            for (DHandle* handle : {line->getHandleEnd(), loop->getHandleBegin(), loop->getHandleEnd()}) {
                EXPECT_EQ(handle->getPartner(), nullptr);
                EXPECT_EQ(handle->connector(), nullptr);
            }
            EXPECT_EQ(loop->connector(DLine::EndBegin), nullptr);
            EXPECT_EQ(loop->connector(DLine::EndEnd), nullptr);
            EXPECT_EQ(line->connector(DLine::EndEnd), nullptr);
            EXPECT_EQ(line->connector(DLine::EndBegin), a);
            // Deleting b must not disturb the glue at the other end of the same line.
            DHandle* glue = onlyGlueHandle(a);
            ASSERT_NE(glue, nullptr);
            EXPECT_EQ(glue->getPartner(), line->getHandleBegin());
        }

        delete diagram;
        // The class name in the message tells which kind of object survived; the null test guards
        // the case where nothing did.
        for (QPointer<QObject> const& object : everything)
            EXPECT_TRUE(object.isNull()) << (object ? object->metaObject()->className() : "");
        EXPECT_TRUE(project.children().isEmpty());
    }
}

TEST(DiagramGeometry, InterceptOfASegmentLeavingABox)
{
    MVCContainer project(nullptr, "project");
    auto* diagram = new TDiagram(&project);
    // A stack object with a parent is fine here because it is declared after project: it is
    // destroyed first and leaves its parent before that deletes its children.
    DLine line(QPoint(0, 0), diagram, nullptr);
    QRect const box(0, 0, 50, 50); // right and bottom edges at 49
    QPoint const centre(25, 25);
    struct Case {
        QPoint inner;
        QPoint outer;
        bool crosses;
        QPoint crossing;
    };
    // A crossing is the last point inside the box, rounded to whole pixels. From (25, 25) to (100,
    // 40) the slope is 15 / 75 = 0.2; at x = 49 that gives y = 25 + 24 * 0.2 = 29.8, so (49, 30).
    // The last four rows have no crossing: both points inside, no length, both outside and leading
    // away, and passing beside the box.
    Case const cases[] = {
        {centre, QPoint(100, 25), true, QPoint(49, 25)},
        {centre, QPoint(-50, 25), true, QPoint(0, 25)},
        {centre, QPoint(25, -50), true, QPoint(25, 0)},
        {centre, QPoint(25, 100), true, QPoint(25, 49)},
        {centre, QPoint(125, 125), true, QPoint(49, 49)},
        {centre, QPoint(100, 40), true, QPoint(49, 30)},
        {centre, QPoint(50, 25), true, QPoint(49, 25)},
        {QPoint(10, 10), QPoint(20, 40), false, QPoint()},
        {centre, centre, false, QPoint()},
        {QPoint(100, 100), QPoint(200, 200), false, QPoint()},
        {QPoint(60, -10), QPoint(100, 30), false, QPoint()},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("(%1,%2) -> (%3,%4)")
                                    .arg(k.inner.x())
                                    .arg(k.inner.y())
                                    .arg(k.outer.x())
                                    .arg(k.outer.y())));
        // Start values that match no expected crossing, so a result that was not written fails the
        // comparison below.
        QPoint r1(-999, -999);
        QPoint r2(-999, -999);
        ASSERT_EQ(line.intercept(box, k.inner, k.outer, r1, r2), k.crosses);
        if (!k.crosses)
            continue;
        EXPECT_EQ(r1, k.crossing);
        EXPECT_FALSE(box.contains(r2));
        // r2 lies beyond r1 on the way out.
        QPoint way = k.outer - k.inner;
        // A positive dot product means r2 is further along the way out. For the outer point (100,
        // 25) the way is (75, 0), so r2 needs an x above 49.
        EXPECT_GT(QPoint::dotProduct(r2 - r1, way), 0);
    }
}

namespace {

QString saveDiagram(GluedDiagram& g, QTemporaryDir const& dir, char const* fileName)
{
    QString path = dir.filePath(QString::fromLatin1(fileName));
    QString error;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The path is
    // therefore returned even when the save failed.
    EXPECT_TRUE(g.diagram->doSaveFile(path, &error)) << error.toStdString();
    return path;
}

} // namespace

TEST(DiagramFile, SaveAndReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GluedDiagram g;
    g.diagram->setName(QStringLiteral("Main"));
    g.diagram->setAuthor(QStringLiteral("Ann"));
    g.diagram->setModule(QStringLiteral("sqlite"));
    // Geometry, pens and brush are changed from what the fixture set up, so that matching values
    // after loading must have come from the file. The pen's alpha of 180 is there to show that
    // transparency is kept.
    g.first->setGeometry(QRect(10, 20, 80, 40));
    g.first->setPen(QPen(QColor(200, 0, 0, 180), 3, Qt::DashLine));
    g.first->setBrush(QBrush(QColor(255, 255, 0), Qt::Dense3Pattern));
    g.first->setComment(QStringLiteral("two\nlines"));
    g.second->setGeometry(QRect(300, 150, 60, 70));
    g.line->setPen(QPen(Qt::blue, 2, Qt::DotLine));
    // Set by hand so that the check after saving sees the flag being cleared; the loaded diagram
    // gets the same treatment below.
    g.diagram->setModified(true);
    QString path = saveDiagram(g, dir, "diagram.pm");
    EXPECT_FALSE(g.diagram->isModified());

    QDomDocument doc;
    QString module;
    QString error;
    ASSERT_TRUE(MVCModelFile::doReadFile(path, &doc, &module, &error)) << error.toStdString();
    EXPECT_EQ(module, QStringLiteral("sqlite"));
    QDomElement element = MVCModelFile::getDocumentElement(doc);
    EXPECT_EQ(element.tagName(), QStringLiteral("TDiagram"));

    MVCContainer project(nullptr, "other project");
    auto* loaded = new TDiagram(&project);
    loaded->setModified(true);
    ASSERT_TRUE(loaded->doLoadDocument(&element, &error)) << error.toStdString();
    EXPECT_FALSE(loaded->isModified());
    EXPECT_TRUE(loaded->getLoadedFromFile());
    EXPECT_EQ(loaded->getName(), QStringLiteral("Main"));
    EXPECT_EQ(loaded->getAuthor(), QStringLiteral("Ann"));

    QList<DObject*> objects = loaded->getObjects();
    // Objects come back in the order they were created: the two boxes, then the line. The casts
    // below depend on it.
    ASSERT_EQ(objects.size(), 3);
    auto* first = qobject_cast<DRectangle*>(objects.at(0));
    auto* second = qobject_cast<DRectangle*>(objects.at(1));
    auto* line = qobject_cast<DLine*>(objects.at(2));
    ASSERT_TRUE(first && second && line);
    EXPECT_EQ(first->getName(), QStringLiteral("first"));
    EXPECT_EQ(second->getName(), QStringLiteral("second"));
    EXPECT_EQ(first->getComment(), QStringLiteral("two\nlines"));
    EXPECT_EQ(first->boundingRect(), QRect(10, 20, 80, 40));
    EXPECT_EQ(second->boundingRect(), QRect(300, 150, 60, 70));
    // rgba() includes the alpha channel, which rgb() would report as opaque.
    EXPECT_EQ(first->getPen().color().rgba(), QColor(200, 0, 0, 180).rgba());
    EXPECT_EQ(first->getPen().width(), 3);
    EXPECT_EQ(first->getPen().style(), Qt::DashLine);
    EXPECT_EQ(first->getBrush().color().rgba(), QColor(255, 255, 0).rgba());
    EXPECT_EQ(first->getBrush().style(), Qt::Dense3Pattern);
    EXPECT_EQ(line->getPen().color(), QColor(Qt::blue));
    EXPECT_EQ(line->getPen().style(), Qt::DotLine);

    // Glue has to be rebuilt from the file as live links between the new objects, with a handle on
    // the box and the line's ends at the box centres.
    EXPECT_EQ(line->connector(DLine::EndBegin), first);
    EXPECT_EQ(line->connector(DLine::EndEnd), second);
    ASSERT_EQ(first->getGlueHandles().size(), 1);
    EXPECT_EQ(first->getGlueHandles().first()->getPartnerLine(), line);
    EXPECT_EQ(line->getPoints().first(), first->boundingRect().center());
    EXPECT_EQ(line->getPoints().last(), second->boundingRect().center());
}

TEST(DiagramFile, ObjectWithMismatchingLongTextLoadsWithAWarning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GluedDiagram g;
    g.second->setComment(QStringLiteral("abc"));
    QString path = saveDiagram(g, dir, "diagram.pm");
    QByteArray data = testsupport::readFile(path);
    // Makes sure the attribute is there to be changed; otherwise the replacement would do nothing
    // and the test would load an intact file.
    ASSERT_TRUE(data.contains("CommentSize=\"3\""));
    testsupport::writeFile(path, data.replace("CommentSize=\"3\"", "CommentSize=\"4\""));

    QDomDocument doc;
    QString error;
    ASSERT_TRUE(MVCModelFile::doReadFile(path, &doc, nullptr, &error)) << error.toStdString();
    QDomElement element = MVCModelFile::getDocumentElement(doc);
    MVCContainer project(nullptr, "other project");
    auto* loaded = new TDiagram(&project);
    // Collects diagnostics issued while loading. They must stay empty, because the mismatch is to
    // be reported through the document's warnings and not a second time.
    Diagnostics::Capture capture;
    EXPECT_TRUE(loaded->doLoadDocument(&element, &error)) << error.toStdString();
    EXPECT_TRUE(loaded->getLoadErrors().isEmpty());
    QStringList const& warnings = loaded->getLoadWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(capture.texts().isEmpty()) << "said once, by the document";
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("Comment"))) << qPrintable(warnings.first());
    // QDom gives -1 as the line number of a node whose position is unknown, and such a number must
    // not reach the message.
    EXPECT_FALSE(warnings.first().contains(QStringLiteral("line -1"))) << qPrintable(warnings.first());
    QList<DObject*> const objects = loaded->getObjects();
    ASSERT_EQ(objects.size(), 3);
    // The text itself wins over the stated size: all three characters are kept although the file
    // claims four.
    EXPECT_EQ(objects.at(1)->getComment(), QStringLiteral("abc"));
}

TEST(DiagramFile, GeometryFromAFileIsKeptInRange)
{
    struct Case {
        char const* attributes;
        QRect expected;
    };
    // Values are clamped to a limit of 1000000, on the negative side too for positions. The last
    // row has a word, a number too large for an int, a negative width and a zero height; each of
    // these leaves the box's earlier value, hence 7, 8, 9, 10.
    Case const cases[] = {
        {"X=\"20\" Y=\"30\" Width=\"40\" Height=\"50\"", QRect(20, 30, 40, 50)},
        {"X=\"20\" Y=\"0\" Width=\"2147483647\" Height=\"2147483647\"", QRect(20, 0, 1000000, 1000000)},
        {"X=\"-2147483648\" Y=\"2147483647\" Width=\"10\" Height=\"10\"", QRect(-1000000, 1000000, 10, 10)},
        {"X=\"abc\" Y=\"99999999999\" Width=\"-5\" Height=\"0\"", QRect(7, 8, 9, 10)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.attributes);
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QStringLiteral("<DRectangle OID=\"1\" %1/>").arg(QString::fromLatin1(c.attributes))));
        QDomElement element = doc.documentElement();
        MVCContainer project(nullptr, "project");
        auto* diagram = new TDiagram(&project);
        auto* box = new DRectangle(QPoint(7, 8), diagram, "box");
        // Sets known values for the row whose attributes are all rejected.
        box->setGeometry(QRect(7, 8, 9, 10));
        box->doLoad(&element);
        EXPECT_EQ(box->boundingRect(), c.expected);

        // Saving and reading again gives the same box.
        QDomDocument out;
        QDomElement parent = out.createElement(QStringLiteral("P"));
        QDomElement saved = box->doSave(&out, &parent, false);
        // Starts from another position, so an equal rectangle can only come from the saved
        // element.
        auto* again = new DRectangle(QPoint(0, 0), diagram, "again");
        again->doLoad(&saved);
        EXPECT_EQ(again->boundingRect(), c.expected);
    }

    // The points of a line likewise.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<DLine OID=\"1\" Points=\"2147483647,-2147483648;5,6\"/>")));
    QDomElement element = doc.documentElement();
    MVCContainer project(nullptr, "project");
    auto* line = new DLine(QPoint(0, 0), new TDiagram(&project), "line");
    line->doLoad(&element);
    // Coordinates are clamped one by one, and the point (5, 6), being in range, is unchanged.
    EXPECT_EQ(line->getPoints(), QPolygon({QPoint(1000000, -1000000), QPoint(5, 6)}));
}

TEST(DiagramFile, CancelledSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GluedDiagram g;
    QString path = saveDiagram(g, dir, "diagram.pm");
    QByteArray before = testsupport::readFile(path);
    ASSERT_FALSE(before.isEmpty());

    // Makes the diagram differ from the saved file, so that writing it in spite of the cancel
    // would change the bytes compared below.
    g.box(QRect(400, 400, 20, 20), "added");
    g.diagram->setModified(true);
    QProgressDialog progress;
    // Cancelled before the save begins, so the save finds the request at its first look.
    progress.cancel();
    g.diagram->setProgressDialog(&progress);
    QString error;
    EXPECT_FALSE(g.diagram->doSaveFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_TRUE(g.diagram->isModified());
    // The folder must hold just the old file, with no partly written one left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("diagram.pm")});

    // Without the dialog, the next failure comes from the folder that does not exist and not from
    // the cancel.
    g.diagram->setProgressDialog(nullptr);
    error.clear();
    EXPECT_FALSE(g.diagram->doSaveFile(dir.filePath(QStringLiteral("no/such/folder/x.pm")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(g.diagram->isModified());
}

TEST(DiagramFile, ReadErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GluedDiagram g;
    QByteArray good = testsupport::readFile(saveDiagram(g, dir, "good.pm"));
    // Half of this text serves as the truncated case, so it has to be long enough to be cut inside
    // the document.
    ASSERT_GT(good.size(), 100);

    QRegularExpression const lineAndColumn(QStringLiteral(":\\d+:\\d+:"));
    struct Case {
        char const* label;
        bool exists;
        QByteArray content;
        char const* mentions;
        bool position;
    };
    // In the mismatched case the wrong closing tag stands on the fourth line of the text, hence
    // ":4:". A missing file has no position to report, so that row does not ask for one.
    Case const cases[] = {
        {"missing", false, QByteArray(), "", false},
        {"not xml", true, "this is not XML\n", "", true},
        {"mismatched tag", true, "<?xml version=\"1.0\"?>\n<ModelFile>\n <TDiagram>\n </Wrong>\n</ModelFile>\n", ":4:", true},
        {"truncated", true, good.left(good.size() / 2), "", true},
        {"empty", true, "", "", true},
        {"wrong root", true, "<?xml version=\"1.0\"?>\n<Other>\n <TDiagram/>\n</Other>\n", "Other", true},
        {"no model", true, "<?xml version=\"1.0\"?>\n<ModelFile Module=\"x\"/>\n", "", true},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.label);
        QString path = dir.filePath(QString::fromLatin1(k.label).replace(QLatin1Char(' '), QLatin1Char('_')));
        if (k.exists)
            testsupport::writeFile(path, k.content);
        QDomDocument doc;
        // The document and module start with recognisable content; a failed read must leave both
        // as they were, which the end of the loop checks.
        ASSERT_TRUE(doc.setContent(QByteArray("<Keep/>")));
        QString module = QStringLiteral("unchanged");
        QString error;
        EXPECT_FALSE(MVCModelFile::doReadFile(path, &doc, &module, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(k.mentions))) << error.toStdString();
        if (k.position) {
            EXPECT_TRUE(lineAndColumn.match(error).hasMatch()) << error.toStdString();
        }
        EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("Keep"));
        EXPECT_EQ(module, QStringLiteral("unchanged"));
    }
}

TEST(DiagramRendering, PaintsBoxesAndLinesInTheirPens)
{
    MVCContainer project(nullptr, "project");
    auto* diagram = new TDiagram(&project);
    auto* box = new DRectangle(QPoint(20, 20), diagram, nullptr);
    box->setGeometry(QRect(20, 20, 100, 60));
    box->setPen(QPen(QColor(200, 0, 0), 1));
    box->setBrush(QBrush(QColor(255, 255, 0)));
    auto* line = new DLine(QPoint(150, 150), diagram, nullptr);
    // Horizontal at y = 150, from x = 150 to 280, so a pen 3 wide covers the rows 149 to 151.
    line->setPoints(QPolygon{QPoint(150, 150), QPoint(280, 150)});
    line->setPen(QPen(QColor(0, 0, 220), 3));
    auto* hidden = new DRectangle(QPoint(200, 20), diagram, nullptr);
    hidden->setGeometry(QRect(200, 20, 60, 60));
    // Black would stand out on the white image if the hidden box were painted after all.
    hidden->setBrush(QBrush(Qt::black));
    hidden->setHidden(true);

    QImage image(300, 200, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it needs a known background for the white probes.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved or its pixels are read.
        QPainter painter(&image);
        diagram->doPaintObjects(&painter);
    }
    // PM_RENDER_PNG names a file to keep the picture in, for a look by eye.
    if (!qEnvironmentVariableIsEmpty("PM_RENDER_PNG"))
        image.save(qEnvironmentVariable("PM_RENDER_PNG"));

    QRgb const red = QColor(200, 0, 0).rgb();
    QRgb const blue = QColor(0, 0, 220).rgb();
    QRgb const white = QColor(Qt::white).rgb();
    struct Case {
        QPoint at;
        QRgb colour;
    };
    // The box starts at (20, 20) and is 100 x 60, so the probes at x = 122 and y = 82 lie two
    // pixels beyond 120 and 80. That leaves room for the outline, which QPainter draws one pixel
    // past the rectangle's size.
    Case const cases[] = {
        {{20, 50}, red},      // left edge
        {{70, 20}, red},      // top edge
        {{122, 50}, white},   // nothing spills past the right edge
        {{70, 82}, white},    // nor the bottom edge
        {{70, 50}, QColor(255, 255, 0).rgb()},
        {{150, 150}, blue},
        {{215, 150}, blue},
        {{280, 150}, blue},
        {{215, 151}, blue},   // the pen is 3 wide
        {{230, 50}, white},   // the hidden box
        {{290, 10}, white},
        {{10, 190}, white},
    };
    // name() gives the colour as #rrggbb without alpha, which also makes a failure readable.
    for (Case const& k : cases)
        EXPECT_EQ(QColor(image.pixel(k.at)).name(), QColor(k.colour).name()) << k.at.x() << "," << k.at.y();
}
