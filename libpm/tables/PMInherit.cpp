/*
 * Draws, edits, stores and checks the line that joins a derived table to its base table. The two
 * tables are not kept as members: getTableDerived and getTableBase ask the line's ends on each
 * call, so there is no second copy to keep in step. Painting clips a copy of the points to the two
 * boxes and then sets the arrow at the last point. The code and description pass to and from the
 * property panel through entries whose names getProperties and slotApplyProperties must share.
 */
#include "PMInherit.h"

#include "PMModel.h"
#include "PMPropertyValues.h"
#include "PMTableDerived.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QPainter>

#include <iterator>

PMInherit::PMInherit(QPoint const& point, PMModel* model, char const* name) : DLine(point, model, name)
{
    setLineMode(1);
    setGlueBegin(true);
    setGlueEnd(true);
    // The arrow at the base end; the line base starts without arrows.
    setArrowType(ArrowTriangle, EndEnd);
    doCachePixmap(QStringLiteral("inheritIcon"), QStringLiteral(":/Inherit16x16.png"));
}

PMInherit::~PMInherit() = default;

void PMInherit::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Inherit name missing", "", "", "Information"},
        {"Inherit description missing", "", "Information", "Warning"},
        {"Inherit derived table missing", "Information", "Warning", "Error"},
        {"Inherit base table missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

QPixmap PMInherit::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("inheritIcon"));
}

PMModel* PMInherit::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

PMTableDerived* PMInherit::getTableDerived()
{
    // Null when the begin is free or is glued to something other than a derived table.
    return qobject_cast<PMTableDerived*>(connector(EndBegin));
}

PMTableBase* PMInherit::getTableBase()
{
    return qobject_cast<PMTableBase*>(connector(EndEnd));
}

void PMInherit::doPaint(QPainter* painter)
{
    getBrush().setColor(Qt::white);
    painter->setPen(getPen());
    // A local copy, so the clipping below alters the drawing and leaves the line's own points as
    // they are.
    QPolygon points = getPoints();
    // Fewer than two points: no segment to clip or to end in an arrow.
    if (points.size() < 2) {
        painter->drawPolyline(points);
        return;
    }
    if (getPaintMode() != PaintFrame) {
        QPoint r1, r2;
        if (DObject* box = connector(EndBegin)) {
            QRect const rect = box->boundingRect();
            // The end point moves to the box border when its neighbour lies outside the box; a
            // neighbour inside or on the edge leaves the segment as it is.
            if (!rect.contains(points.at(1), false) && intercept(rect, points.at(1), points.at(0), r1, r2))
                points[0] = r1;
        }
        if (DObject* box = connector(EndEnd)) {
            QRect const rect = box->boundingRect();
            // Runs after the begin was clipped: on a line of two points last is 1, and the
            // neighbour tested is points[0], which may just have moved.
            int const last = int(points.size()) - 1;
            if (!rect.contains(points.at(last - 1), false) &&
                intercept(rect, points.at(last - 1), points.at(last), r1, r2))
                points[last] = r1;
        }
    }
    painter->drawPolyline(points);
    QPoint const last = points.last();
    QPoint const beforeLast = points.at(points.size() - 2);
    // The direction comes from the last segment with 1 added to each part: from (40, 50) to (100,
    // 50) it is (61, 1), and two equal points give (1, 1), not (0, 0).
    drawArrow(painter, float(last.x()), float(last.y()), float(last.x() - beforeLast.x() + 1),
              float(last.y() - beforeLast.y() + 1), 1.0f, getArrowType(EndEnd));
}

void PMInherit::doLoadDefaults()
{
    doLoadDefaultsFrom(QStringLiteral("/Vantorel/PM/Defaults/Inherit/"), QPen(QColor(QStringLiteral("#0000ff"))),
                       QBrush(QColor(QStringLiteral("#0000ff")), Qt::SolidPattern));
}

QString PMInherit::getProperties(QDomDocument* doc)
{
    if (!doc)
        return QString();
    DLine::getProperties(doc);
    PMPropertyValues::doAppendEntry(doc, QStringLiteral("Code"), QStringLiteral("text"), getCode());
    // The description has no other editor; the panel lets it be set.
    PMPropertyValues::doAppendEntry(doc, QStringLiteral("Description"), QStringLiteral("text"), description);
    // The entries go into doc; the returned text is empty on each path.
    return QString();
}

void PMInherit::slotApplyProperties(QString xml)
{
    bool const applied = PMPropertyValues::doApply(xml, [this](QString const& tag, QString const& value) {
        if (tag == QLatin1String("Code"))
            setCode(value);
        else if (tag == QLatin1String("Description"))
            setDescription(value);
    });
    // The model is asked to update only when doApply returned true, and a line outside any model
    // is skipped.
    if (PMModel* model = applied ? getModel() : nullptr)
        model->update();
}

QDomElement PMInherit::doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly)
{
    QDomElement element = DLine::doSave(doc, parent, selectedOnly);
    // Always stored: a missing arrow means the default triangle on reading.
    element.setAttribute(QStringLiteral("ArrowEnd"), getArrowType(EndEnd));
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    return element;
}

bool PMInherit::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // The base result is returned at the end, but the steps below run even when it is false.
    bool const result = DLine::doLoad(element);
    // Files written before the arrow was stored still show it.
    if (!element->hasAttribute(QStringLiteral("ArrowEnd")))
        setArrowType(ArrowTriangle, EndEnd);
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    return result;
}

void PMInherit::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    // The rule texts match those in getValidations and have to be changed in both places.
    reporter.check(QStringLiteral("Inherit name missing"), getName().isEmpty(), false);
    reporter.check(QStringLiteral("Inherit description missing"), getDescription().isEmpty(), false);
    reporter.check(QStringLiteral("Inherit base table missing"), !getTableBase(), false);
    reporter.check(QStringLiteral("Inherit derived table missing"), !getTableDerived(), false);
}
