/*
 * Draws and edits a polyline whose ends can be glued to boxes, and stores it as XML. The point
 * list holds the shape and the handles mirror it, so edits to the shape end with doSyncHandles. A
 * glued end goes the other way: doFollowGlue copies the position of the box's glue handle into the
 * point. Loading takes two stages, as doLoad notes only the ids of the glued boxes and
 * doRestoreGlue looks them up in the diagram afterwards.
 */
#include "DLine.h"

#include "DDiagram.h"
#include "DHandle.h"
#include "Diagnostics.h"
#include "MVCGui.h"

#include <QLineF>
#include <QMenu>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

DLine::DLine(QPoint const& point, DDiagram* diagram, char const* name) : DObject(diagram, name)
{
    points << point << point + QPoint(100, 0);
    phandleBegin = new DHandle(this, DHandle::HandleBegin, points.first());
    phandleEnd = new DHandle(this, DHandle::HandleEnd, points.last());
    phandleText = new DHandle(this, DHandle::HandleText, getTextAnchor());
}

DLine::~DLine()
{
    // The ends are released here, while the line's handles still exist; as child objects they are
    // deleted only later, in the QObject destructor.
    doGlue(EndBegin, nullptr);
    doGlue(EndEnd, nullptr);
}

void DLine::setPoints(QPolygon const& polygon)
{
    points = polygon;
    if (nSelectedSegment >= points.size() - 1)
        nSelectedSegment = -1;
    doSyncHandles();
}

// Makes the handles match the points, with listBends[i] at points[i + 1]; five points need three
// bends. Bends are added and deleted at the end of the list, so a caller that inserts or removes
// an inner point must update listBends first to keep the other handles on their own points.
void DLine::doSyncHandles()
{
    qsizetype const inner = std::max<qsizetype>(0, points.size() - 2);
    while (listBends.size() > inner)
        delete listBends.takeLast();
    while (listBends.size() < inner)
        listBends.append(new DHandle(this, DHandle::HandleBend, QPoint()));
    for (qsizetype i = 0; i < inner; ++i)
        listBends.at(i)->setPosition(points.at(i + 1));
    if (!points.isEmpty()) {
        phandleBegin->setPosition(points.first());
        phandleEnd->setPosition(points.last());
    }
    phandleText->setPosition(getTextAnchor() + pointTextOffset);
}

QPoint DLine::getTextAnchor() const
{
    if (points.isEmpty())
        return QPoint();
    // An odd count has a middle point, as points[1] of three; an even count uses the midpoint of
    // the middle segment, as between points[1] and points[2] of four.
    qsizetype const middle = points.size() / 2;
    if (points.size() % 2)
        return points.at(middle);
    return (points.at(middle - 1) + points.at(middle)) / 2;
}

QList<DHandle*> DLine::getPointHandles() const
{
    QList<DHandle*> handles;
    if (points.isEmpty())
        return handles;
    handles.append(phandleBegin);
    handles.append(listBends);
    if (points.size() > 1)
        handles.append(phandleEnd);
    return handles;
}

void DLine::setSelectedSegment(int segment)
{
    nSelectedSegment = segment >= 0 && segment < points.size() - 1 ? segment : -1;
}

DHandle* DLine::segmentAdd()
{
    if (points.size() < 2)
        return nullptr;
    int const segment = nSelectedSegment >= 0 ? nSelectedSegment : 0;
    QPoint const middle = (points.at(segment) + points.at(segment + 1)) / 2;
    points.insert(segment + 1, middle);
    DHandle* bend = new DHandle(this, DHandle::HandleBend, middle);
    // Bend i belongs to points[i + 1]: splitting segment 1 of three points puts the new point at
    // index 2 and its bend at index 1.
    listBends.insert(segment, bend);
    doSyncHandles();
    return bend;
}

bool DLine::segmentRemove()
{
    int const segment = nSelectedSegment;
    if (segment < 0 || points.size() <= 2 || segment >= points.size() - 1)
        return false;
    // Drop the segment's end when it is a bend, else its start.
    int const point = segment + 1 <= points.size() - 2 ? segment + 1 : segment;
    // The index is an inner point here, so both end handles survive: with three points, segments 0
    // and 1 both remove points[1], whose bend is at index 0.
    points.remove(point);
    delete listBends.takeAt(point - 1);
    nSelectedSegment = -1;
    doSyncHandles();
    return true;
}

// Picks the nearest segment without a distance limit; the earlier one wins a tie, and -1 means
// fewer than two points. The fraction t is held to 0..1 to stay between the ends: from (0, 0) to
// (100, 0), the point (150, 0) gives t = 1.5, cut to 1, and a distance of 50.
int DLine::getSegmentAt(QPoint const& point) const
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 1; i < points.size(); ++i) {
        QPointF const a = points.at(i - 1);
        QPointF const d = QPointF(points.at(i)) - a;
        double const lengthSquared = d.x() * d.x() + d.y() * d.y();
        double t = lengthSquared > 0.0 ? ((point.x() - a.x()) * d.x() + (point.y() - a.y()) * d.y()) / lengthSquared
                                       : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        double const distance = QLineF(a + t * d, point).length();
        if (best < 0 || distance < bestDistance) {
            best = i - 1;
            bestDistance = distance;
        }
    }
    return best;
}

DObject* DLine::connector(int end) const
{
    DHandle* handle = getHandle(end);
    return handle ? handle->connector() : nullptr;
}

void DLine::moveHandleBy(DHandle* handle, QPoint const& offset)
{
    if (!handle || points.isEmpty())
        return;
    if (handle == phandleBegin) {
        points[0] += offset;
    } else if (handle == phandleEnd) {
        points[points.size() - 1] += offset;
    } else if (handle == phandleText) {
        pointTextOffset += offset;
    } else {
        qsizetype const bend = listBends.indexOf(handle);
        if (bend < 0)
            return;
        points[bend + 1] += offset;
    }
    doSyncHandles();
}

// Releases the end from its present box, then glues it to the new one. A null box, a cleared glue
// flag for that end or a line without points leaves it at the release. The end is centred on the
// box before glue() receives the handle.
void DLine::doGlue(int end, DObject* box)
{
    DHandle* handle = getHandle(end);
    if (!handle)
        return;
    if (DHandle* glue = handle->getPartner())
        if (DObject* old = glue->getOwner())
            old->unglue(glue, handle);
    if (box && (end == EndBegin ? bGlueBegin : bGlueEnd) && !points.isEmpty()) {
        // Glued here, an end sits on the box's centre.
        QPoint const centre = box->boundingRect().center();
        moveHandleBy(handle, centre - handle->getPosition());
        box->glue(handle);
    }
    doFollowGlue();
}

// Glue handles overrule the line's points, so this must run after one moves, or the line's end
// stays behind. Inner points don't change, so the bend handles need no update.
void DLine::doFollowGlue()
{
    if (points.isEmpty())
        return;
    if (DHandle* glue = phandleBegin->getPartner())
        points[0] = glue->getPosition();
    if (DHandle* glue = phandleEnd->getPartner())
        points[points.size() - 1] = glue->getPosition();
    phandleBegin->setPosition(points.first());
    phandleEnd->setPosition(points.last());
    phandleText->setPosition(getTextAnchor() + pointTextOffset);
}

void DLine::setArrowType(int type, int end)
{
    if (end == EndBegin)
        nArrowBegin = type;
    else
        nArrowEnd = type;
}

int DLine::getArrowType(int end) const
{
    return end == EndBegin ? nArrowBegin : nArrowEnd;
}

void DLine::setArrowFlags(int end, int flags)
{
    if (end == EndBegin)
        nArrowFlagsBegin = flags;
    else
        nArrowFlagsEnd = flags;
}

int DLine::getArrowFlags(int end) const
{
    return end == EndBegin ? nArrowFlagsBegin : nArrowFlagsEnd;
}

// The head is a triangle with its tip at (x, y), pointing along (dx, dy). At scale 1, a tip at
// (100, 0) with direction (100, 0) puts the base at (88, 0) and the corners at (88, 5) and (88,
// -5).
void DLine::drawArrow(QPainter* painter, float x, float y, float dx, float dy, float scale, int type)
{
    if (!painter || type == ArrowNone)
        return;
    double length = std::hypot(dx, dy);
    if (length <= 0.0)
        return;
    double ux = dx / length;
    double uy = dy / length;
    double size = 12.0 * scale;
    double half = 5.0 * scale;
    QPointF tip(x, y);
    QPointF base(x - ux * size, y - uy * size);
    QPointF left(base.x() - uy * half, base.y() + ux * half);
    QPointF right(base.x() + uy * half, base.y() - ux * half);
    painter->save();
    painter->setPen(getPen());
    if (type == ArrowOpen) {
        painter->drawLine(tip, left);
        painter->drawLine(tip, right);
    } else {
        QPolygonF head;
        head << tip << left << right;
        painter->setBrush(type == ArrowFilled ? QBrush(getPen().color()) : getBrush());
        painter->drawPolygon(head);
    }
    painter->restore();
}

// Cuts the segment at the rectangle. With one end inside, r1 is the crossing and r2 the outside
// end; with both outside, they are the entry and the exit. When it misses or lies wholly inside,
// the answer is false and r1 and r2 stay untouched. With edges at 0 and 100, (50, 50) to (150, 50)
// leaves at t1 = 0.5, so r1 = (100, 50) and r2 = (150, 50).
bool DLine::intercept(QRect const& rect, QPoint const& inner, QPoint const& outer, QPoint& r1, QPoint& r2)
{
    // Liang-Barsky clipping of the segment against the rectangle's edges.
    double x0 = inner.x(), y0 = inner.y();
    double dx = outer.x() - x0, dy = outer.y() - y0;
    double t0 = 0.0, t1 = 1.0;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {x0 - rect.left(), rect.right() - x0, y0 - rect.top(), rect.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        // A zero p means the segment runs parallel to this edge: a negative q puts it outside for
        // its whole length, otherwise the edge sets no limit.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        // Negative p enters across this edge and raises t0, positive p leaves and lowers t1; once
        // t0 passes t1, no part is inside.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    QPoint entry(qRound(x0 + t0 * dx), qRound(y0 + t0 * dy));
    QPoint exit(qRound(x0 + t1 * dx), qRound(y0 + t1 * dy));
    bool innerInside = rect.contains(inner);
    bool outerInside = rect.contains(outer);
    if (innerInside && !outerInside) {
        r1 = exit;
        r2 = outer;
    } else if (!innerInside && outerInside) {
        r1 = entry;
        r2 = inner;
    } else if (!innerInside && !outerInside) {
        r1 = entry;
        r2 = exit;
    } else {
        return false;
    }
    return true;
}

QRect DLine::boundingRect() const
{
    return points.boundingRect();
}

void DLine::moveBy(QPoint const& offset)
{
    points.translate(offset);
    doSyncHandles();
    // Glued ends return to their glue handles, so moving a line glued at both ends shifts just the
    // points between them.
    doFollowGlue();
}

void DLine::doPaint(QPainter* painter)
{
    painter->setPen(getPen());
    painter->drawPolyline(points);
    if (getPaintMode() == PaintFrame || points.size() < 2)
        return;
    QPoint last = points.last();
    QPoint beforeLast = points.at(points.size() - 2);
    // The direction runs from the neighbouring point to the end, so each head points outward.
    drawArrow(painter, last.x(), last.y(), last.x() - beforeLast.x(), last.y() - beforeLast.y(), 1.0f, nArrowEnd);
    QPoint first = points.first();
    QPoint second = points.at(1);
    drawArrow(painter, first.x(), first.y(), first.x() - second.x(), first.y() - second.y(), 1.0f, nArrowBegin);
}

DObject* DLine::objectUnderPoint(QPoint const& point)
{
    // The projection is the one in getSegmentAt, but here the first segment within 4 units of the
    // point is a hit.
    for (int i = 1; i < points.size(); ++i) {
        QLineF segment(points.at(i - 1), points.at(i));
        QPointF d = segment.p2() - segment.p1();
        double lengthSquared = d.x() * d.x() + d.y() * d.y();
        double t = lengthSquared > 0.0
                       ? ((point.x() - segment.p1().x()) * d.x() + (point.y() - segment.p1().y()) * d.y()) / lengthSquared
                       : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        QPointF nearest = segment.p1() + t * d;
        if (QLineF(nearest, point).length() <= 4.0)
            return this;
    }
    return nullptr;
}

QString DLine::getProperties(QDomDocument* doc)
{
    return DObject::getProperties(doc);
}

QMenu* DLine::getContextMenu(QPoint const& point, QWidget* parent)
{
    // The segment is captured when the menu is built and checked again by setSelectedSegment at
    // the trigger, in case the line has lost points. Passing this as the context ends the
    // connection when the line is deleted.
    QMenu* menu = new QMenu(parent);
    int const segment = getSegmentAt(point);
    QAction* add = menu->addAction(tr("Add Segment"));
    add->setEnabled(segment >= 0);
    connect(add, &QAction::triggered, this, [this, segment]() {
        setSelectedSegment(segment);
        segmentAdd();
        if (DDiagram* diagram = getDiagram())
            diagram->update();
    });
    QAction* remove = menu->addAction(tr("Remove Segment"));
    remove->setEnabled(segment >= 0 && points.size() > 2);
    connect(remove, &QAction::triggered, this, [this, segment]() {
        setSelectedSegment(segment);
        segmentRemove();
        if (DDiagram* diagram = getDiagram())
            diagram->update();
    });
    return menu;
}

QPixmap DLine::getIcon() const
{
    QPixmap icon = MVCGui::getIconCanvas();
    if (icon.isNull())
        return icon;
    QPainter painter(&icon);
    painter.setPen(Qt::black);
    painter.drawLine(2, 13, 13, 2);
    return icon;
}

QDomElement DLine::doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly)
{
    QDomElement element = DObject::doSave(doc, parent, selectedOnly);
    QStringList list;
    for (QPoint const& p : std::as_const(points))
        list.append(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    element.setAttribute(QStringLiteral("Points"), list.join(QLatin1Char(';')));
    // Zero is left out because doLoad reads a missing attribute as 0. LineMode is written every
    // time, since doLoad keeps the present mode when it is missing.
    if (nArrowBegin)
        element.setAttribute(QStringLiteral("ArrowBegin"), nArrowBegin);
    if (nArrowEnd)
        element.setAttribute(QStringLiteral("ArrowEnd"), nArrowEnd);
    element.setAttribute(QStringLiteral("LineMode"), nLineMode);
    // Glue is saved as the box's object id, which doRestoreGlue turns back into a link.
    if (DObject* box = connector(EndBegin))
        element.setAttribute(QStringLiteral("GlueBegin"), box->getOID());
    if (DObject* box = connector(EndEnd))
        element.setAttribute(QStringLiteral("GlueEnd"), box->getOID());
    if (nArrowFlagsBegin)
        element.setAttribute(QStringLiteral("ArrowFlagsBegin"), nArrowFlagsBegin);
    if (nArrowFlagsEnd)
        element.setAttribute(QStringLiteral("ArrowFlagsEnd"), nArrowFlagsEnd);
    if (!pointTextOffset.isNull()) {
        QDomElement text = doc->createElement(QStringLiteral("TextHandle"));
        text.setAttribute(QStringLiteral("X"), pointTextOffset.x());
        text.setAttribute(QStringLiteral("Y"), pointTextOffset.y());
        element.appendChild(text);
    }
    return element;
}

bool DLine::doLoad(QDomElement* element)
{
    bool ok = DObject::doLoad(element);
    if (!element)
        return false;
    QPolygon polygon;
    const QStringList list = element->attribute(QStringLiteral("Points")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A pair that isn't two whole numbers is skipped, so "10,20;x,5;30,40" gives two points;
    // coordinates are clamped to geometryLimit on either side of zero.
    for (QString const& pair : list) {
        QStringList xy = pair.split(QLatin1Char(','));
        bool okX = false, okY = false;
        if (xy.size() == 2) {
            int x = xy.at(0).toInt(&okX);
            int y = xy.at(1).toInt(&okY);
            if (okX && okY)
                polygon << QPoint(qBound(-geometryLimit, x, geometryLimit), qBound(-geometryLimit, y, geometryLimit));
        }
    }
    // A line keeps its points when the file gives fewer than two.
    if (polygon.size() >= 2)
        setPoints(polygon);
    nArrowBegin = element->attribute(QStringLiteral("ArrowBegin")).toInt();
    nArrowEnd = element->attribute(QStringLiteral("ArrowEnd")).toInt();
    nArrowFlagsBegin = element->attribute(QStringLiteral("ArrowFlagsBegin")).toInt();
    nArrowFlagsEnd = element->attribute(QStringLiteral("ArrowFlagsEnd")).toInt();
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != QLatin1String("TextHandle") && child.tagName() != QLatin1String("texthandle"))
            continue;
        bool okX = false, okY = false;
        int const x = child.attribute(QStringLiteral("X")).toInt(&okX);
        int const y = child.attribute(QStringLiteral("Y")).toInt(&okY);
        if (okX && okY)
            pointTextOffset = QPoint(qBound(-geometryLimit, x, geometryLimit), qBound(-geometryLimit, y, geometryLimit));
        break;
    }
    // setPoints ran before the text offset was read, so the text handle needs placing again.
    doSyncHandles();
    bool good = false;
    int mode = element->attribute(QStringLiteral("LineMode")).toInt(&good);
    if (good)
        nLineMode = mode;
    // The box may not be loaded yet, so only its id is kept; a missing attribute becomes 0, which
    // means no glue.
    nGlueBeginOID = element->attribute(QStringLiteral("GlueBegin")).toInt();
    nGlueEndOID = element->attribute(QStringLiteral("GlueEnd")).toInt();
    return ok;
}

void DLine::doPostLoad(bool)
{
    doRestoreGlue();
}

// Turns the stored ids into glue, which needs the boxes to be in the diagram already. A missing
// box is reported and that end stays unglued. The ids are cleared at the end, so a second call
// changes nothing; without a diagram they are kept.
void DLine::doRestoreGlue()
{
    DDiagram* diagram = getDiagram();
    if (!diagram)
        return;
    struct Stored {
        enumEOL end;
        int oid;
        char const* attribute;
    };
    Stored const ends[] = {{EndBegin, nGlueBeginOID, "GlueBegin"}, {EndEnd, nGlueEndOID, "GlueEnd"}};
    for (Stored const& stored : ends) {
        if (stored.oid <= 0)
            continue;
        DObject* partner = qobject_cast<DObject*>(diagram->getChild(stored.oid));
        if (!partner)
            Diagnostics::report(Diagnostics::Severity::Error, "DLine", __LINE__,
                                QStringLiteral("ERROR: Could not find the glued object (%1 \"%2\") of line \"%3\".")
                                    .arg(QLatin1String(stored.attribute), QString::number(stored.oid), getName()));
        // The stored points keep their places on the box.
        DHandle* handle = getHandle(stored.end);
        if (DHandle* glue = handle->getPartner())
            if (DObject* old = glue->getOwner())
                old->unglue(glue, handle);
        if (partner && (stored.end == EndBegin ? bGlueBegin : bGlueEnd))
            partner->glue(handle);
        doFollowGlue();
    }
    nGlueBeginOID = 0;
    nGlueEndOID = 0;
}

void DLine::doSave(DLine* other)
{
    if (other)
        other->doLoad(this);
}

// Copies the other line's shape, style and glue. The glue flags must be set before doGlue, which
// reads them, and the points too, since setPoints would undo its centring of a glued end. An
// unglued end of the other line passes null, which releases the end here.
void DLine::doLoad(DLine* other)
{
    if (!other || other == this)
        return;
    MVCModel::doLoad(static_cast<MVCModel*>(other));
    setPoints(other->points);
    pointTextOffset = other->pointTextOffset;
    doSyncHandles();
    nArrowBegin = other->nArrowBegin;
    nArrowEnd = other->nArrowEnd;
    nArrowFlagsBegin = other->nArrowFlagsBegin;
    nArrowFlagsEnd = other->nArrowFlagsEnd;
    nLineMode = other->nLineMode;
    bGlueBegin = other->bGlueBegin;
    bGlueEnd = other->bGlueEnd;
    doGlue(EndBegin, other->connector(EndBegin));
    doGlue(EndEnd, other->connector(EndEnd));
}
