/*
 * Draws simple shapes that differ from a plain box only in doPaint; geometry, handles, gluing and
 * storage all come from DRectangle. Each fits its drawing to boundingRect and takes pen, brush and
 * font from the object, so a property change shows at the next paint.
 */
#include "DShapes.h"

#include <QPainter>

DText::DText(QPoint const& point, DDiagram* diagram, char const* name) : DRectangle(point, diagram, name) {}

void DText::doPaint(QPainter* painter)
{
    painter->setFont(getFont());
    painter->setPen(getPenFont());
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, getName());
}

DTitle::DTitle(QPoint const& point, DDiagram* diagram, char const* name) : DRectangle(point, diagram, name) {}

void DTitle::doPaint(QPainter* painter)
{
    painter->setPen(getPen());
    painter->setBrush(getBrush());
    painter->drawRect(boundingRect());
    // Bold is set on a copy, so the object's own font, which is what gets saved, stays as chosen.
    QFont font = getFont();
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(getPenFont());
    painter->drawText(boundingRect(), Qt::AlignCenter, getName());
}

DEllipse::DEllipse(QPoint const& point, DDiagram* diagram, char const* name) : DRectangle(point, diagram, name) {}

void DEllipse::doPaint(QPainter* painter)
{
    painter->setPen(getPen());
    // Frame mode leaves the ellipse unfilled.
    painter->setBrush(getPaintMode() == PaintFrame ? QBrush(Qt::NoBrush) : getBrush());
    painter->drawEllipse(boundingRect());
}

DImage::DImage(QPoint const& point, DDiagram* diagram, char const* name) : DRectangle(point, diagram, name) {}

void DImage::doPaint(QPainter* painter)
{
    painter->setPen(getPen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
    painter->drawLine(boundingRect().topLeft(), boundingRect().bottomRight());
    painter->drawLine(boundingRect().topRight(), boundingRect().bottomLeft());
}

DArc::DArc(QPoint const& point, DDiagram* diagram, char const* name) : DRectangle(point, diagram, name) {}

void DArc::doPaint(QPainter* painter)
{
    painter->setPen(getPen());
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: 180 * 16 is
    // the upper half.
    painter->drawArc(boundingRect(), 0, 180 * 16);
}
