#pragma once

#include "PMDiagramExport.h"
#include "DObject.h"

#include <QList>
#include <QPolygon>

class QMenu;
class QWidget;

// A line on a diagram between two boxes: references, inheritance lines. The
// begin and end handles can be glued to boxes; the points between are bends.
class PMDIAGRAM_EXPORT DLine : public DObject {
    Q_OBJECT

public:
    enum enumEOL { EndBegin = 0, EndEnd = 1 };
    enum ArrowType { ArrowNone = 0, ArrowOpen = 1, ArrowFilled = 2, ArrowTriangle = 3 };
    using enumArrowTypes = ArrowType;
    // Bits of an end's arrow flags.
    enum ArrowFlag { ArrowMark = 1 };

    DLine(QPoint const& point, DDiagram* diagram, char const* name);
    ~DLine() override;

    // The points, first to last: the begin, the bends, the end. A line made
    // here has at least two; setPoints takes any list and sets the handles
    // (begin, bends, end) on its points.
    QPolygon getPoints() const { return points; }
    void setPoints(QPolygon const& polygon);

    DHandle* getHandleBegin() const { return phandleBegin; }
    DHandle* getHandleEnd() const { return phandleEnd; }
    // Where the line's label stands: an offset from the line's middle (its
    // middle point, or the middle of its middle segment) that moving the
    // handle changes.
    DHandle* getHandleText() const { return phandleText; }
    // The handles on the points, in point order.
    QList<DHandle*> getPointHandles() const;

    // Segment i runs from point i to point i + 1; -1 selects none.
    int getSelectedSegment() const { return nSelectedSegment; }
    void setSelectedSegment(int segment);
    // Splits the selected segment (the first when none is selected) at its
    // middle; answers the new bend's handle, or null for a line of fewer
    // than two points.
    DHandle* segmentAdd();
    // Removes the selected segment by dropping a bend at one of its ends; a
    // straight line keeps its points. Answers whether a bend went.
    bool segmentRemove();
    // The segment whose points lie nearest to point, or -1 without segments.
    int getSegmentAt(QPoint const& point) const;
    // The box the line's begin (0) or end (1) is glued to, or null.
    DObject* connector(int end) const;
    void moveHandleBy(DHandle* handle, QPoint const& offset);
    // Glues an end to a box (null releases it).
    void doGlue(int end, DObject* box);

    void setArrowType(int type, int end);
    int getArrowType(int end) const;
    void setArrowFlags(int end, int flags);
    int getArrowFlags(int end) const;
    void drawArrow(QPainter* painter, float x, float y, float dx, float dy, float scale, int type);
    // Where the segment from inner (inside rect) to outer leaves rect: r1 is
    // the crossing point, r2 the point just outside. False when it does not.
    bool intercept(QRect const& rect, QPoint const& inner, QPoint const& outer, QPoint& r1, QPoint& r2);

    // Line settings: the routing mode (1 straight, 2 right-angled) and
    // whether each end may be glued.
    int getLineMode() const { return nLineMode; }
    void setLineMode(int mode) { nLineMode = mode; }
    bool getGlueBegin() const { return bGlueBegin; }
    void setGlueBegin(bool on) { bGlueBegin = on; }
    bool getGlueEnd() const { return bGlueEnd; }
    void setGlueEnd(bool on) { bGlueEnd = on; }

    QRect boundingRect() const override;
    void moveBy(QPoint const& offset) override;
    void doPaint(QPainter* painter) override;
    using DObject::doPaint;
    DObject* objectUnderPoint(QPoint const& point) override;
    QString getProperties(QDomDocument* doc) override;
    QPixmap getIcon() const override;
    // The line's menu ("Add Segment", "Remove Segment" at point); the caller
    // owns and shows it.
    virtual QMenu* getContextMenu(QPoint const& point, QWidget* parent);

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly) override;
    bool doLoad(QDomElement* element) override;
    // Glues the ends to the boxes whose ids the element recorded (once).
    void doRestoreGlue();
    // Restores the glue recorded in the element.
    void doPostLoad(bool pastedOnly) override;
    // Copy the line (points, arrows, settings) into another.
    void doSave(DLine* other);
    void doLoad(DLine* other);
    using DObject::doLoad;
    using DObject::doSave;

    // Moves the glued ends to their glue points on their boxes.
    void doFollowGlue();

private:
    DHandle* getHandle(int end) const { return end == EndBegin ? phandleBegin : phandleEnd; }
    // One bend handle per inner point, each on its point.
    void doSyncHandles();
    QPoint getTextAnchor() const;

    QPolygon points;
    DHandle* phandleBegin = nullptr;
    DHandle* phandleEnd = nullptr;
    DHandle* phandleText = nullptr;
    QPoint pointTextOffset;
    QList<DHandle*> listBends;
    int nSelectedSegment = -1;
    int nArrowBegin = ArrowNone;
    int nArrowEnd = ArrowNone;
    int nArrowFlagsBegin = 0;
    int nArrowFlagsEnd = 0;
    int nLineMode = 1;
    bool bGlueBegin = true;
    bool bGlueEnd = true;
    // Object ids of the glued boxes read from a file, resolved after loading.
    int nGlueBeginOID = 0;
    int nGlueEndOID = 0;
};
