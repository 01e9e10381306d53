/*
 * Implements a box with a resize handle and any number of glue points for line ends. Moving,
 * dragging, loading and copying all end in setGeometry, the one place that normalises the
 * rectangle and takes the handles and glued lines along; writing rect directly would leave them
 * behind. Glue handles are kept only as children of the box, so getGlueHandles finds them by
 * scanning, and glue and unglue simply create and delete them.
 */
#include "DRectangle.h"

#include "DDiagram.h"
#include "DHandle.h"
#include "DLine.h"
#include "MVCGui.h"

#include <QPainter>

DRectangle::DRectangle(QPoint const& point, DDiagram* diagram, char const* name)
    : DObject(diagram, name), rect(point, QSize(50, 50))
{
    phandleResize = new DHandle(this, DHandle::HandleResize, rect.bottomRight());
}

DRectangle::~DRectangle() = default;

QRect DRectangle::boundingRect() const
{
    return rect.normalized();
}

// The old centre must be taken before rect is overwritten. For a 50 x 50 box at (0,0) the centre
// is (24,24); a glue point at (49,24) is 25 to its right, so after a move by (10,0) the centre is
// (34,24) and the point lands on (59,24).
void DRectangle::setGeometry(QRect const& geometry)
{
    QPoint const oldCentre = rect.normalized().center();
    rect = geometry.normalized();
    phandleResize->setPosition(rect.bottomRight());
    // Glue points keep their place relative to the centre.
    for (DHandle* glue : getGlueHandles()) {
        glue->setPosition(rect.center() + (glue->getPosition() - oldCentre));
        // Runs after the glue handle has moved, since the line end goes to where that handle now
        // stands.
        if (DLine* line = glue->getPartnerLine())
            line->doFollowGlue();
    }
}

void DRectangle::setDefaultSize()
{
    setGeometry(QRect(boundingRect().topLeft(), QSize(50, 50)));
}

void DRectangle::moveBy(QPoint const& offset)
{
    setGeometry(boundingRect().translated(offset));
}

DHandle* DRectangle::getHandleResize() const
{
    return phandleResize;
}

void DRectangle::handleStart(DHandle*) {}

// The offset is added to the current corner, so it is the distance since the last step, not since
// the drag began. Handles other than the resize one drag the whole box.
void DRectangle::handleStep(DHandle* handle, QPoint const& offset)
{
    if (handle == phandleResize) {
        QRect r = boundingRect();
        r.setBottomRight(r.bottomRight() + offset);
        setGeometry(r);
    } else {
        moveBy(offset);
    }
}

void DRectangle::handleStop(DHandle*) {}

// Frame mode draws the outline alone, without fill or name.
void DRectangle::doPaint(QPainter* painter)
{
    painter->setPen(getPen());
    if (getPaintMode() != PaintFrame)
        painter->setBrush(getBrush());
    else
        painter->setBrush(Qt::NoBrush);
    // A pen-width outline of a QRect covers one pixel past right and bottom.
    painter->drawRect(boundingRect().adjusted(0, 0, -1, -1));
    if (getPaintMode() != PaintFrame && !getName().isEmpty()) {
        painter->setFont(getFont());
        painter->setPen(getPenFont());
        painter->drawText(boundingRect(), Qt::AlignCenter, getName());
    }
}

DObject* DRectangle::objectUnderPoint(QPoint const& point)
{
    return boundingRect().contains(point) ? this : nullptr;
}

QString DRectangle::getProperties(QDomDocument* doc)
{
    return DObject::getProperties(doc);
}

QPixmap DRectangle::getIcon() const
{
    QPixmap icon = MVCGui::getIconCanvas();
    if (icon.isNull())
        return icon;
    QPainter painter(&icon);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(1, 3, 13, 10);
    return icon;
}

void DRectangle::glue(DHandle* lineHandle)
{
    if (!lineHandle)
        return;
    // The glue point is where the line's end stands.
    DHandle* glue = new DHandle(this, DHandle::HandleGlue, lineHandle->getPosition());
    DHandle::doPair(glue, lineHandle);
}

// The pair is broken only if the line end still belongs to this glue handle, so an end glued
// elsewhere meanwhile keeps its new partner. This comes before the delete, while the glue handle
// still exists, and a handle owned by another object is not deleted.
void DRectangle::unglue(DHandle* glueHandle, DHandle* lineHandle)
{
    if (lineHandle && lineHandle->getPartner() == glueHandle)
        DHandle::doPair(nullptr, lineHandle);
    if (glueHandle && glueHandle->parent() == this)
        delete glueHandle;
}

QList<DHandle*> DRectangle::getGlueHandles() const
{
    QList<DHandle*> handles;
    for (QObject* child : children()) {
        DHandle* handle = qobject_cast<DHandle*>(child);
        if (handle && handle->getHandleType() == DHandle::HandleGlue)
            handles.append(handle);
    }
    return handles;
}

QDomElement DRectangle::doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly)
{
    QDomElement element = DObject::doSave(doc, parent, selectedOnly);
    QRect r = boundingRect();
    element.setAttribute(QStringLiteral("X"), r.x());
    element.setAttribute(QStringLiteral("Y"), r.y());
    element.setAttribute(QStringLiteral("Width"), r.width());
    element.setAttribute(QStringLiteral("Height"), r.height());
    return element;
}

bool DRectangle::doLoad(QDomElement* element)
{
    bool ok = DObject::doLoad(element);
    if (!element)
        return false;
    // Leaves the value alone when the attribute is missing or no integer; 5000000 is cut to
    // 1000000.
    auto read = [element](char const* attribute, int* value) {
        bool good = false;
        int const number = element->attribute(QString::fromLatin1(attribute)).toInt(&good);
        if (good)
            *value = qBound(-geometryLimit, number, geometryLimit);
        return good;
    };
    // Starting from the present box means unreadable attributes, and sizes of zero or less, keep
    // what is there. moveLeft shifts the box without changing its width: X 10 and Width 80 give
    // edges 10 to 59, then 10 to 89.
    QRect r = boundingRect();
    int value = 0;
    if (read("X", &value))
        r.moveLeft(value);
    if (read("Y", &value))
        r.moveTop(value);
    if (read("Width", &value) && value > 0)
        r.setWidth(value);
    if (read("Height", &value) && value > 0)
        r.setHeight(value);
    setGeometry(r);
    return ok;
}

void DRectangle::doSave(DRectangle* other)
{
    if (other)
        other->doLoad(this);
}

// Lines glued to this box follow it to the copied geometry.
void DRectangle::doLoad(DRectangle* other)
{
    if (!other || other == this)
        return;
    MVCModel::doLoad(static_cast<MVCModel*>(other));
    setGeometry(other->boundingRect());
}
