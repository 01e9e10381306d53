/*
 * Checks how a diagram line keeps its points, handles, text position and glued ends in step while
 * it is edited, saved and loaded. A scene supplies a project, a diagram and a straight line, and
 * the tests change it through segment calls, handle moves, glue or the context menu. They then
 * compare the points with the handles, since the two must match in number, order and position.
 * Segments are counted from 0, and -1 stands for none.
 */
#include "DHandle.h"
#include "DLine.h"
#include "DRectangle.h"
#include "PlatformTestTypes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <memory>

namespace {

// The members are initialised in the order they are declared, and each one uses the one before it,
// so project, diagram and line must not be reordered. The scene itself deletes none of the objects
// made with new; they are only given a parent.
struct Scene {
    MVCContainer project{nullptr, "project"};
    TDiagram* diagram = new TDiagram(&project);
    DLine* line = new DLine(QPoint(0, 0), diagram, "line"); // (0,0) to (100,0)

    DRectangle* box(QRect const& geometry, int oid)
    {
        // The constructor receives just the corner; the size comes from setGeometry.
        auto* r = new DRectangle(geometry.topLeft(), diagram, "box");
        r->setGeometry(geometry);
        r->setOID(oid);
        return r;
    }
};

// Turns the handles into plain numbers so that a whole sequence can be compared at once: 0 is the
// begin, 5 a bend and 1 the end.
QList<int> types(QList<DHandle*> const& handles)
{
    QList<int> list;
    for (DHandle* handle : handles)
        list.append(handle->getHandleType());
    return list;
}

TEST(LineSegments, AddSplitsTheSelectedSegmentAtItsMiddle)
{
    Scene s;
    // Nothing selected: the first segment.
    DHandle* first = s.line->segmentAdd();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getHandleType(), DHandle::HandleBend);
    EXPECT_EQ(s.line->getPoints(), QPolygon({QPoint(0, 0), QPoint(50, 0), QPoint(100, 0)}));
    // Lifting the bend to (50,40) makes the next segment slope, so its middle (75,20) tests both
    // coordinates.
    s.line->moveHandleBy(first, QPoint(0, 40));
    s.line->setSelectedSegment(1);
    DHandle* second = s.line->segmentAdd();
    EXPECT_EQ(s.line->getPoints(), QPolygon({QPoint(0, 0), QPoint(50, 40), QPoint(75, 20), QPoint(100, 0)}));
    QList<DHandle*> const handles = s.line->getPointHandles();
    // The handles follow the order of the points, and the first bend keeps its handle object when
    // another bend is added after it.
    EXPECT_EQ(handles, QList<DHandle*>({s.line->getHandleBegin(), first, second, s.line->getHandleEnd()}));
    EXPECT_EQ(types(handles), QList<int>({0, 5, 5, 1}));
    for (int i = 0; i < handles.size(); ++i)
        EXPECT_EQ(handles.at(i)->getPosition(), s.line->getPoints().at(i)) << i;
    // At x = 90 the last segment runs at y = 8, so (90,12) lies about 3 units beside it. A hit
    // needs to be near the line, not exactly on it.
    EXPECT_EQ(s.line->getSegmentAt(QPoint(90, 12)), 2);
    // A selection past the last segment selects none.
    s.line->setSelectedSegment(3);
    EXPECT_EQ(s.line->getSelectedSegment(), -1);
}

// The two end points are never dropped. A segment loses its end point, except the last one, which
// loses its start: segment 1 from (25,0) to (50,0) drops (50,0), while segment 3 from (75,0) to
// (100,0) drops (75,0).
TEST(LineSegments, RemoveDropsABendOfTheSelectedSegment)
{
    struct Case {
        char const* title;
        int bends;
        int selected;
        bool removed;
        // Empty means that the points must stay as they were before the call.
        QPolygon after;
    };
    // Bends at (25,0), (50,0) and (75,0) when there are three.
    std::vector<Case> const cases = {
        {"nothing selected", 3, -1, false, {}},
        {"a straight line keeps its points", 0, 0, false, {QPoint(0, 0), QPoint(100, 0)}},
        {"the first segment drops its end", 3, 0, true, {QPoint(0, 0), QPoint(50, 0), QPoint(75, 0), QPoint(100, 0)}},
        {"a middle segment drops its end", 3, 1, true, {QPoint(0, 0), QPoint(25, 0), QPoint(75, 0), QPoint(100, 0)}},
        {"the last segment drops its start", 3, 3, true, {QPoint(0, 0), QPoint(25, 0), QPoint(50, 0), QPoint(100, 0)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        Scene s;
        if (c.bends == 3)
            s.line->setPoints({QPoint(0, 0), QPoint(25, 0), QPoint(50, 0), QPoint(75, 0), QPoint(100, 0)});
        QPolygon const before = s.line->getPoints();
        s.line->setSelectedSegment(c.selected);
        EXPECT_EQ(s.line->segmentRemove(), c.removed);
        EXPECT_EQ(s.line->getPoints(), c.after.isEmpty() ? before : c.after);
        QList<DHandle*> const handles = s.line->getPointHandles();
        // Stops on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(handles.size(), s.line->getPoints().size());
        for (int i = 0; i < handles.size(); ++i)
            EXPECT_EQ(handles.at(i)->getPosition(), s.line->getPoints().at(i));
        // Counts the handles the line holds as children, so a handle left behind by a removed bend
        // would show up. Four remaining points give five handles.
        EXPECT_EQ(s.line->getModels(QString(), QString(), QStringLiteral("DHandle"), -1).size(),
                  s.line->getPoints().size() + 1); // with the text handle
    }
}

// The offset (4,-6) is what stays fixed, not the position. Moving the end to (200,0) shifts the
// middle from (50,0) to (100,0) and the text to (104,-6). Moving the whole line must shift the
// text once, not once for itself and again for the middle.
TEST(LineText, TheTextHandleKeepsItsOffsetFromTheMiddle)
{
    Scene s;
    DHandle* text = s.line->getHandleText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getHandleType(), DHandle::HandleText);
    EXPECT_EQ(text->getPosition(), QPoint(50, 0));
    s.line->moveHandleBy(text, QPoint(4, -6));
    EXPECT_EQ(text->getPosition(), QPoint(54, -6));
    s.line->moveHandleBy(s.line->getHandleEnd(), QPoint(100, 0));
    EXPECT_EQ(text->getPosition(), QPoint(104, -6));
    // With three points the middle is the bend.
    DHandle* bend = s.line->segmentAdd();
    s.line->moveHandleBy(bend, QPoint(0, 50));
    EXPECT_EQ(text->getPosition(), bend->getPosition() + QPoint(4, -6));
    s.line->moveBy(QPoint(10, 10));
    EXPECT_EQ(text->getPosition(), bend->getPosition() + QPoint(4, -6));
    EXPECT_EQ(bend->getPosition(), QPoint(110, 60));
}

TEST(LineGlue, AGlueTakesTheEndWhereItStandsAndKeepsItThere)
{
    Scene s;
    DRectangle* box = s.box(QRect(0, 0, 100, 50), 7);
    // A point off the centre is chosen so that keeping the place and snapping to the centre give
    // different results.
    s.line->moveHandleBy(s.line->getHandleBegin(), QPoint(80, 10)); // (80,10), inside, off centre
    box->glue(s.line->getHandleBegin());
    EXPECT_EQ(s.line->connector(DLine::EndBegin), box);
    // The glued end follows the box by the same step, from (80,10) to (85,110).
    box->moveBy(QPoint(5, 100));
    EXPECT_EQ(s.line->getPoints().first(), QPoint(85, 110));
    // Gluing by the line's own call puts the end on the centre.
    s.line->doGlue(DLine::EndBegin, box);
    EXPECT_EQ(s.line->getPoints().first(), box->boundingRect().center());
}

// Each property is set to something a new line would not have, so a value that was not saved or
// loaded shows up in the copy. The two ends are glued in different ways, one off centre and one at
// the centre, and the points must match for both.
TEST(LineFile, BendsTextOffsetArrowFlagsAndGlueReadBack)
{
    Scene s;
    DRectangle* a = s.box(QRect(0, 0, 100, 50), 1);
    DRectangle* b = s.box(QRect(300, 0, 100, 50), 2);
    s.line->setOID(3);
    s.line->moveHandleBy(s.line->getHandleBegin(), QPoint(70, 5));
    a->glue(s.line->getHandleBegin());
    s.line->doGlue(DLine::EndEnd, b);
    // The bend is added after both ends are glued, since gluing moves the ends and with them the
    // middle that is split.
    s.line->moveHandleBy(s.line->segmentAdd(), QPoint(0, 80));
    s.line->moveHandleBy(s.line->getHandleText(), QPoint(3, 4));
    s.line->setArrowType(DLine::ArrowFilled, DLine::EndEnd);
    s.line->setArrowFlags(DLine::EndEnd, DLine::ArrowMark);
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("x"));
    QDomElement element = s.line->doSave(&doc, &parent, false);

    // The copy joins the diagram that holds a and b, so its ends can be compared with those same
    // boxes.
    auto* copy = new DLine(QPoint(0, 0), s.diagram, "copy");
    ASSERT_TRUE(copy->doLoad(&element));
    // The checks describe a line that has gone through both doLoad and doPostLoad, in this order.
    copy->doPostLoad(false);
    EXPECT_EQ(copy->getPoints(), s.line->getPoints());
    EXPECT_EQ(copy->getHandleText()->getPosition(), s.line->getHandleText()->getPosition());
    EXPECT_EQ(copy->getArrowType(DLine::EndEnd), DLine::ArrowFilled);
    EXPECT_EQ(copy->getArrowFlags(DLine::EndEnd), int(DLine::ArrowMark));
    // The begin was given no flags, so a value here would mean that the ends were mixed up.
    EXPECT_EQ(copy->getArrowFlags(DLine::EndBegin), 0);
    EXPECT_EQ(copy->connector(DLine::EndBegin), a);
    EXPECT_EQ(copy->connector(DLine::EndEnd), b);
    EXPECT_EQ(types(copy->getPointHandles()), QList<int>({0, 5, 1}));

    // A file line of fewer than two points keeps the line's own.
    QDomElement single = doc.createElement(QStringLiteral("DLine"));
    single.setAttribute(QStringLiteral("Points"), QStringLiteral("5,5"));
    QPolygon const before = copy->getPoints();
    copy->doLoad(&single);
    EXPECT_EQ(copy->getPoints(), before);
}

TEST(LineFewPoints, ALineOfFewerThanTwoPointsIsSafe)
{
    // Runs once with no points and once with a single point; neither has a segment.
    for (QPolygon const& points : {QPolygon(), QPolygon({QPoint(30, 30)})}) {
        SCOPED_TRACE(points.size());
        Scene s;
        DRectangle* box = s.box(QRect(0, 0, 100, 50), 1);
        s.line->setPoints(points);
        EXPECT_EQ(s.line->segmentAdd(), nullptr);
        s.line->setSelectedSegment(0);
        EXPECT_FALSE(s.line->segmentRemove());
        s.line->moveHandleBy(s.line->getHandleBegin(), QPoint(1, 1));
        s.line->moveHandleBy(s.line->getHandleEnd(), QPoint(1, 1));
        s.line->moveHandleBy(s.line->getHandleText(), QPoint(1, 1));
        s.line->moveBy(QPoint(2, 2));
        s.line->doGlue(DLine::EndEnd, box);
        // Moves the box after the glue call, so the path that drags a glued end along also runs on
        // a line without enough points.
        box->moveBy(QPoint(10, 0));
        // None of the moves or the glue may add or drop a point.
        EXPECT_EQ(s.line->getPoints().size(), points.size());
        EXPECT_EQ(s.line->getSegmentAt(QPoint(0, 0)), -1);
        QImage image(50, 50, QImage::Format_RGB32);
        // Declared after the image so that it is destroyed first; a painter must not outlive its
        // device. The pixels are not compared, the paint call just has to return.
        QPainter painter(&image);
        s.line->doPaint(&painter, DObject::PaintNormal);
        // The caller owns the returned menu. With no segment to act on, its entries must be
        // disabled.
        std::unique_ptr<QMenu> menu(s.line->getContextMenu(QPoint(0, 0), nullptr));
        for (QAction* action : menu->actions())
            EXPECT_FALSE(action->isEnabled());
    }
}

TEST(LineMenu, AddAndRemoveSegmentAtThePoint)
{
    Scene s;
    s.line->setPoints({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100)});
    // The point lies on the second segment, from (100,0) to (100,100). It only chooses the
    // segment; the new bend goes to the middle at (100,50), not to (100,60).
    std::unique_ptr<QMenu> menu(s.line->getContextMenu(QPoint(100, 60), nullptr));
    QList<QAction*> const actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("Add Segment"));
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("Remove Segment"));
    actions.at(0)->trigger();
    EXPECT_EQ(s.line->getPoints(), QPolygon({QPoint(0, 0), QPoint(100, 0), QPoint(100, 50), QPoint(100, 100)}));
    // The segment under the point again, now ending at the new bend.
    actions.at(1)->trigger();
    // Either half of the split segment leads to this result: the middle one drops its end and the
    // last one its start, and both are (100,50).
    EXPECT_EQ(s.line->getPoints(), QPolygon({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100)}));
}

} // namespace
