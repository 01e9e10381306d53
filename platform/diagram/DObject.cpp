/*
 * Gives everything drawn on a diagram its common behaviour: painting under a mode, a property
 * document for editing, and storage of pen, brush and font. Geometry, hit testing and gluing are
 * mostly empty hooks here that subclasses override. getProperties and slotApplyProperties form one
 * pair and doSave and doLoad another; each pair shares its element or attribute names, so a name
 * changed on one side must change on the other.
 */
#include "DObject.h"

#include "DDiagram.h"
#include "VTLSettings.h"

#include <QPainter>

DObject::DObject(DDiagram* diagram, char const* name) : MVCModel(diagram, name) {}

DObject::~DObject() = default;

// Null when the parent found is not a DDiagram, so callers must test the result.
DDiagram* DObject::getDiagram() const
{
    return qobject_cast<DDiagram*>(getParent("DDiagram"));
}

// The former mode is put back at the end, so painting nested inside another paint leaves the outer
// mode as it was. The painter's save and restore likewise keep a subclass's pen, brush and font
// from leaking into whatever is drawn next.
void DObject::doPaint(QPainter* painter, paintModeTypes mode)
{
    if (!painter)
        return;
    paintModeTypes previous = paintMode;
    paintMode = mode;
    painter->save();
    doPaint(painter);
    painter->restore();
    paintMode = previous;
}

void DObject::doPaint(QPainter*) {}

void DObject::doAdjustToText(QPainter*) {}

// A null rectangle contains no point, so objectUnderPoint answers null until a subclass gives real
// bounds.
QRect DObject::boundingRect() const
{
    return QRect();
}

DObject* DObject::objectUnderPoint(QPoint const& point)
{
    return boundingRect().contains(point) ? this : nullptr;
}

void DObject::moveBy(QPoint const&) {}

// Appends to the root the document already has, whatever its tag, so a caller can add entries of
// its own; a second call on the same document adds the three entries again. Colours are written as
// #rrggbb, without alpha.
QString DObject::getProperties(QDomDocument* doc)
{
    if (!doc)
        return QString();
    QDomElement root = doc->documentElement();
    if (root.isNull()) {
        root = doc->createElement(QStringLiteral("properties"));
        doc->appendChild(root);
    }
    QDomElement name = doc->createElement(QStringLiteral("Name"));
    name.setAttribute(QStringLiteral("type"), QStringLiteral("text"));
    name.setAttribute(QStringLiteral("value"), getName());
    root.appendChild(name);
    QDomElement pen = doc->createElement(QStringLiteral("LineColor"));
    pen.setAttribute(QStringLiteral("type"), QStringLiteral("color"));
    pen.setAttribute(QStringLiteral("value"), getPen().color().name());
    root.appendChild(pen);
    QDomElement fill = doc->createElement(QStringLiteral("FillColor"));
    fill.setAttribute(QStringLiteral("type"), QStringLiteral("color"));
    fill.setAttribute(QStringLiteral("value"), getBrush().color().name());
    root.appendChild(fill);
    return doc->toString();
}

// Text that does not parse, or has another root tag, changes nothing. Unknown elements are
// skipped, so entries added by a subclass pass through here harmlessly.
void DObject::slotApplyProperties(QString xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return;
    QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("properties"))
        return;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QString value = e.attribute(QStringLiteral("value"));
        if (e.tagName() == QLatin1String("Name")) {
            setName(value);
        } else if (e.tagName() == QLatin1String("LineColor")) {
            // Changing a copy of the pen keeps its width and style; an unreadable colour leaves
            // the old one.
            QPen pen = getPen();
            if (QColor(value).isValid())
                pen.setColor(QColor(value));
            setPen(pen);
        } else if (e.tagName() == QLatin1String("FillColor")) {
            if (QColor(value).isValid())
                getBrush().setColor(QColor(value));
        }
    }
    if (DDiagram* diagram = getDiagram())
        diagram->update();
}

void DObject::doLoadDefaults()
{
    setDefaultsLoaded(true);
}

void DObject::doLoadDefaultsFrom(QString const& key, QPen const& pen, QBrush const& brush)
{
    setPen(VTLSettings::readLinePrefEntry(key, pen));
    setBrush(VTLSettings::readFillPrefEntry(key, brush));
    setDefaultsLoaded(true);
}

MVCModel* DObject::getProxyUses(DObject const*)
{
    return this;
}

void DObject::glue(DHandle*) {}

void DObject::unglue(DHandle*, DHandle*) {}

// Flags, alignment and text field are left out when unset, and doLoad reads a missing attribute as
// unset. Colours carry alpha here: half-transparent red is stored as #80ff0000.
QDomElement DObject::doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly)
{
    QDomElement element = MVCModel::doSave(doc, parent, selectedOnly);
    if (bHidden)
        element.setAttribute(QStringLiteral("Hidden"), QStringLiteral("1"));
    if (bMinimized)
        element.setAttribute(QStringLiteral("Minimized"), QStringLiteral("1"));
    QPen pen = getPen();
    element.setAttribute(QStringLiteral("PenColor"), pen.color().name(QColor::HexArgb));
    element.setAttribute(QStringLiteral("PenWidth"), pen.width());
    element.setAttribute(QStringLiteral("PenStyle"), static_cast<int>(pen.style()));
    element.setAttribute(QStringLiteral("BrushColor"), getBrush().color().name(QColor::HexArgb));
    element.setAttribute(QStringLiteral("BrushStyle"), static_cast<int>(getBrush().style()));
    element.setAttribute(QStringLiteral("Font"), getFont().toString());
    element.setAttribute(QStringLiteral("FontColor"), getPenFont().color().name(QColor::HexArgb));
    if (getAlign())
        element.setAttribute(QStringLiteral("Align"), getAlign());
    if (getTextField())
        element.setAttribute(QStringLiteral("TextField"), getTextField());
    return element;
}

bool DObject::doLoad(QDomElement* element)
{
    bool ok = MVCModel::doLoad(element);
    if (!element)
        return false;
    bHidden = element->attribute(QStringLiteral("Hidden")) == QLatin1String("1");
    bMinimized = element->attribute(QStringLiteral("Minimized")) == QLatin1String("1");
    // Width and style are read only when a pen colour is present, and each is checked on its own,
    // so one bad value does not discard the others.
    QDomAttr const penColour = element->attributeNode(QStringLiteral("PenColor"));
    if (!penColour.isNull()) {
        QPen pen = getPen();
        QColor colour(penColour.value());
        if (colour.isValid())
            pen.setColor(colour);
        bool good = false;
        int width = element->attribute(QStringLiteral("PenWidth")).toInt(&good);
        if (good && width >= 0)
            pen.setWidth(width);
        // The range check comes before the cast: a stored 7 is no Qt pen style and leaves the
        // present one.
        int style = element->attribute(QStringLiteral("PenStyle")).toInt(&good);
        if (good && style >= Qt::NoPen && style <= Qt::DashDotDotLine)
            pen.setStyle(static_cast<Qt::PenStyle>(style));
        setPen(pen);
    }
    QDomAttr const brushColour = element->attributeNode(QStringLiteral("BrushColor"));
    if (!brushColour.isNull()) {
        QColor colour(brushColour.value());
        if (colour.isValid())
            getBrush().setColor(colour);
        bool good = false;
        int style = element->attribute(QStringLiteral("BrushStyle")).toInt(&good);
        // Stops at the plain patterns; gradient and texture styles need more data than a colour.
        if (good && style >= Qt::NoBrush && style <= Qt::DiagCrossPattern)
            getBrush().setStyle(static_cast<Qt::BrushStyle>(style));
    }
    QDomAttr const fontText = element->attributeNode(QStringLiteral("Font"));
    if (!fontText.isNull()) {
        // Parsed into a fresh font, so a string that fails leaves the object's font untouched.
        QFont font;
        if (font.fromString(fontText.value()))
            setFont(font);
    }
    QDomAttr const fontColour = element->attributeNode(QStringLiteral("FontColor"));
    if (!fontColour.isNull()) {
        QColor colour(fontColour.value());
        if (colour.isValid())
            setPenFont(QPen(colour));
    }
    setAlign(element->attribute(QStringLiteral("Align")).toInt());
    setTextField(element->attribute(QStringLiteral("TextField")).toInt());
    // An element with its own pen colour counts as having its look already.
    if (!penColour.isNull())
        setDefaultsLoaded(true);
    return ok;
}
