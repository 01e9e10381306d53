/*
 * Manages the drawing objects that are children of a diagram: it makes, selects, paints, saves and
 * loads them. Loading runs in three steps, begin, one call per element and end, where the end
 * repairs repeated ids, reattaches lines, upgrades and finishes the objects in that order. Saving
 * writes the diagram's own element first and then its objects, either into a document or straight
 * to a file. Copy and paste use the same per-object save and load, with bSaveUsed and listPasted
 * marking that such a run is under way.
 */
#include "DDiagram.h"

#include "DDiagramEditor.h"
#include "DLine.h"
#include "DShapes.h"
#include "Diagnostics.h"
#include "MVCContainer.h"
#include "MVCGui.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QProgressDialog>

DDiagram::DDiagram(MVCContainer* container) : MVCModelFile(container, nullptr) {}

DDiagram::~DDiagram() = default;

MVCModel* DDiagram::getNewObject(QPoint const& point)
{
    // Modes 0 and 1 both give a text. A mode outside 0 to 7 gives null, which the caller has to
    // expect.
    switch (nDrawMode) {
    case 0:
    case 1:
        return getNewDText(point);
    case 2:
        return getNewDTitle(point);
    case 3:
        return getNewDLine(point);
    case 4:
        return getNewDRectangle(point);
    case 5:
        return getNewDEllipse(point);
    case 6:
        return getNewDImage(point);
    case 7:
        return getNewDArc(point);
    default:
        return nullptr;
    }
}

MVCModel* DDiagram::getNewDText(QPoint const& point)
{
    return new DText(point, this, nullptr);
}

MVCModel* DDiagram::getNewDTitle(QPoint const& point)
{
    return new DTitle(point, this, nullptr);
}

MVCModel* DDiagram::getNewDLine(QPoint const& point)
{
    return new DLine(point, this, nullptr);
}

MVCModel* DDiagram::getNewDRectangle(QPoint const& point)
{
    return new DRectangle(point, this, nullptr);
}

MVCModel* DDiagram::getNewDEllipse(QPoint const& point)
{
    return new DEllipse(point, this, nullptr);
}

MVCModel* DDiagram::getNewDImage(QPoint const& point)
{
    return new DImage(point, this, nullptr);
}

MVCModel* DDiagram::getNewDArc(QPoint const& point)
{
    return new DArc(point, this, nullptr);
}

QList<DObject*> DDiagram::getObjects() const
{
    // The list is a fresh copy in child order, and children that are not drawing objects are left
    // out. Painting and saving follow this order, so a later object is drawn over an earlier one.
    QList<DObject*> objects;
    for (QObject* child : children())
        if (DObject* object = qobject_cast<DObject*>(child))
            objects.append(object);
    return objects;
}

void DDiagram::doSelectByClassName(QString const& className)
{
    QByteArray cls = className.toLatin1();
    for (DObject* object : getObjects())
        object->setSelected(qstrcmp(object->metaObject()->className(), cls.constData()) == 0);
    // The match is on the exact class, and every object is set either way, so an earlier selection
    // is replaced.
    update();
}

void DDiagram::doSelectByInherits(QString const& className)
{
    QByteArray cls = className.toLatin1();
    // Derived classes match as well: "DObject" selects everything here, whereas
    // doSelectByClassName would pass over the derived kinds.
    for (DObject* object : getObjects())
        object->setSelected(object->inherits(cls.constData()));
    update();
}

void DDiagram::doHideByInherits(QString const& className, bool hide)
{
    QByteArray cls = className.toLatin1();
    // Objects of other classes keep their hidden state, unlike in the two selections above.
    for (DObject* object : getObjects())
        if (object->inherits(cls.constData()))
            object->setHidden(hide);
    update();
}

void DDiagram::IncProgress()
{
    if (pprogress)
        pprogress->setValue(pprogress->value() + 1);
}

DDiagramEditorCanvas* DDiagram::getEditorContainer() const
{
    return peditor ? peditor->getContainer() : nullptr;
}

void DDiagram::update()
{
    // Without an editor there is no canvas, and the call does nothing; a diagram can thus be
    // changed while it is not shown.
    if (DDiagramEditorCanvas* canvas = getEditorContainer())
        canvas->update();
}

void DDiagram::doPaintObjects(QPainter* painter)
{
    for (DObject* object : getObjects())
        if (!object->isHidden())
            object->doPaint(painter, DObject::PaintNormal);
}

QRect DDiagram::getObjectsRect() const
{
    QRect all;
    for (DObject* object : getObjects())
        if (!object->isHidden())
            all = all.united(object->boundingRect());
    return all;
}

namespace {

// The visible objects inside area, scaled by scale, on white.
QImage drawObjects(DDiagram* diagram, QRect const& area, double scale, bool antialiased = false)
{
    // The sizes are cut to whole pixels and kept at 1 or more, because an image with a zero side
    // would be null.
    QSize const size(std::max(1, int(area.width() * scale)), std::max(1, int(area.height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    // A null image, as after a failed allocation, cannot be painted on and is handed back as it
    // is.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    // Scale comes before translate so that the shift counts in diagram units. With the area
    // starting at (100, 50) and scale 0.5, the point (140, 90) moves to (40, 40) and lands on
    // pixel (20, 20).
    painter.scale(scale, scale);
    painter.translate(-area.topLeft());
    diagram->doPaintObjects(&painter);
    painter.end();
    return image;
}

} // namespace

QImage DDiagram::getPicture(QRect area)
{
    // Without a GUI the answer is a null image, so callers must check for one.
    if (!MVCGui::hasGui())
        return QImage();
    // The objects with a margin around them; an empty diagram as an empty page.
    if (area.isNull()) {
        QRect const objects = getObjectsRect();
        area = objects.isEmpty() ? QRect(0, 0, 400, 300) : objects.adjusted(-20, -20, 20, 20);
    }
    // Reached by an area that the caller passed with no width or height; a null area has been
    // replaced above.
    if (area.isEmpty())
        return QImage();
    // One image of at most this many pixels (64 MB); larger diagrams are scaled down.
    double const maxPixels = 16.0 * 1024 * 1024;
    // Multiplied as doubles, since two large int sides could overflow. The square root spreads the
    // reduction over both sides: 8192 by 8192 is four times the limit, so the scale is 0.5 and the
    // image 4096 by 4096.
    double const pixels = double(area.width()) * double(area.height());
    return drawObjects(this, area, pixels > maxPixels ? std::sqrt(maxPixels / pixels) : 1.0);
}

QImage DDiagram::getPreview()
{
    QRect const objects = getObjectsRect();
    if (!MVCGui::hasGui() || objects.isEmpty())
        return QImage();
    QRect const area = objects.adjusted(-20, -20, 20, 20);
    // The tighter of the two sides decides, and the 1.0 keeps a small diagram from being enlarged.
    double const scale = std::min({1.0, double(previewWidth) / area.width(), double(previewHeight) / area.height()});
    if (scale == 1.0)
        return drawObjects(this, area, scale);
    // Lines and text drawn much smaller than a pixel vanish: the objects are
    // drawn antialiased at four times the size and then scaled down smoothly.
    QImage const large = drawObjects(this, area, std::min(1.0, 4 * scale), true);
    QSize const size(std::max(1, int(area.width() * scale)), std::max(1, int(area.height() * scale)));
    // The aspect ratio can be ignored because size was computed from the area with one scale for
    // both sides.
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool DDiagram::doSave(QDomDocument*, QDomElement* element)
{
    if (element && !stringAuthor.isEmpty())
        element->setAttribute(QStringLiteral("Author"), stringAuthor);
    return true;
}

bool DDiagram::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool ok = MVCModel::doLoad(element);
    // A missing attribute reads as an empty string, so loading also clears an author left from
    // before. This matches doSave, which writes no attribute for an empty author.
    stringAuthor = element->attribute(QStringLiteral("Author"));
    return ok;
}

bool DDiagram::doSaveObjects(QDomDocument* doc, QDomElement* element, bool selectedOnly)
{
    for (DObject* object : getObjects()) {
        if (!selectedOnly || object->selected())
            object->doSave(doc, element, selectedOnly);
        // Each finished element is handed on at once when the whole diagram is saved; a selection
        // stays in the element.
        if (!selectedOnly && !doWriteSaved(element))
            return false;
        IncProgress();
        // Checked after each object, so a cancel stops the save with the objects so far already
        // added or written.
        if (pprogress && pprogress->wasCanceled())
            return false;
    }
    return true;
}

bool DDiagram::doLoadObject(MVCModel** object, bool* reused, QDomElement* element, bool)
{
    if (!element)
        return false;
    QString const tag = element->tagName();
    MVCModel* made = nullptr;
    QPoint const origin(0, 0);
    if (tag == QLatin1String("DText"))
        made = getNewDText(origin);
    else if (tag == QLatin1String("DTitle"))
        made = getNewDTitle(origin);
    else if (tag == QLatin1String("DLine"))
        made = getNewDLine(origin);
    else if (tag == QLatin1String("DRectangle"))
        made = getNewDRectangle(origin);
    else if (tag == QLatin1String("DEllipse"))
        made = getNewDEllipse(origin);
    else if (tag == QLatin1String("DImage"))
        made = getNewDImage(origin);
    else if (tag == QLatin1String("DArc"))
        made = getNewDArc(origin);
    else
        return false;
    made->doLoad(element);
    if (object)
        *object = made;
    if (reused)
        *reused = false;
    return true;
}

bool DDiagram::doDataClear()
{
    // The list holds plain pointers to objects that are about to be deleted, so it is emptied
    // first.
    listPasted.clear();
    doClearSaveUsed();
    // A child may delete siblings (a key its line): keep guarded pointers.
    QList<QPointer<QObject>> kids;
    // Copied before the deletes, because children() shrinks with each one. A sibling already gone
    // leaves a null pointer, and deleting that does nothing.
    for (QObject* child : children())
        if (qobject_cast<MVCModel*>(child))
            kids.append(child);
    for (QPointer<QObject> const& child : std::as_const(kids))
        delete child.data();
    return true;
}

void DDiagram::doPreSave()
{
    MVCModel::doPreSave();
    for (DObject* object : getObjects())
        object->doPreSave();
}

void DDiagram::doPostLoad()
{
    // A filled list means that doPaste is running: the pasted objects are finished with true, and
    // the objects already in the diagram are left alone.
    if (!listPasted.isEmpty()) {
        for (MVCModel* object : std::as_const(listPasted))
            object->doPostLoad(true);
        return;
    }
    for (DObject* object : getObjects())
        object->doPostLoad(false);
}

// Called by doLoadDocumentEnd once the lines know their boxes and before doPostLoad; nothing is
// converted here.
void DDiagram::doUpgrade() {}

bool DDiagram::doLoadDocument(QDomElement* element, QString* error)
{
    if (!element || element->isNull()) {
        if (error)
            *error = QStringLiteral("no document element");
        return false;
    }
    doLoadDocumentBegin(element);
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        doLoadDocumentObject(&child);
    return doLoadDocumentEnd(error);
}

void DDiagram::doLoadDocumentBegin(QDomElement* element)
{
    // Errors and positions of an earlier load must not mix with this one. The diagram's own
    // attributes are read before its first object.
    clearLoadErrors();
    hashLoadPositions.clear();
    doLoad(element);
}

void DDiagram::doLoadDocumentObject(QDomElement* element)
{
    MVCModel* object = nullptr;
    bool reused = false;
    if (!doLoadObject(&object, &reused, element, false)) {
        // An unknown element is noted and skipped, and the load goes on without counting it as an
        // error here.
        Diagnostics::report(Diagnostics::Severity::Debug, "DDiagram", __LINE__,
                            QStringLiteral("Unknown XML element discarded (%1)").arg(element->tagName()));
        return;
    }
    int line = 0;
    int column = 0;
    // Positions are kept only for new objects whose place in the file is known; the others fall
    // back on an ancestor's place later.
    if (object && !reused && MVCModelFile::getPosition(*element, &line, &column))
        hashLoadPositions.insert(object, qMakePair(line, column));
}

void DDiagram::doRenumberRepeatedOIDs()
{
    // Links are stored as object ids: of two children of one parent with the
    // same id, the second takes a free id so that no link finds it instead.
    // Each object is placed where it or its nearest ancestor read from the
    // file starts.
    struct Placed {
        MVCModel* model;
        QPair<int, int> at;
    };
    // A work list replaces recursion, so deep nesting does not use up the call stack. The diagram
    // itself is the first parent.
    QList<Placed> parents{{this, hashLoadPositions.value(this, qMakePair(0, 0))}};
    while (!parents.isEmpty()) {
        Placed const parent = parents.takeLast();
        // Started anew for each parent, because an id has to be unique only among siblings.
        QSet<int> seen;
        for (QObject* object : parent.model->children()) {
            MVCModel* child = qobject_cast<MVCModel*>(object);
            if (!child)
                continue;
            QPair<int, int> const at = hashLoadPositions.value(child, parent.at);
            // Queued before the id checks, so the children of an object without an id are examined
            // too.
            parents.append({child, at});
            int const oid = child->getOID();
            // Ids of zero or less are not compared, and several siblings may share one.
            if (oid <= 0)
                continue;
            // With ids 3, 7 and 3 the first two children keep theirs and the third goes on to be
            // renumbered.
            if (!seen.contains(oid)) {
                seen.insert(oid);
                continue;
            }
            int const fresh = parent.model->getNextOID(true);
            child->setOID(fresh);
            // The new id is recorded as well, so that a later sibling stored with the same number
            // is caught in its turn.
            seen.insert(fresh);
            doReportLoadWarning(QStringLiteral("line %1, column %2: two objects with object id %3 under <%4> \"%5\"; "
                                               "the second, <%6> \"%7\", takes object id %8")
                                    .arg(at.first)
                                    .arg(at.second)
                                    .arg(oid)
                                    .arg(parent.model->getClassName(), parent.model->getName(),
                                         child->getClassName(), child->getName())
                                    .arg(fresh));
        }
    }
}

bool DDiagram::doLoadDocumentEnd(QString* error)
{
    // Must come before the glue is restored, since links are found by id, and before the positions
    // its warnings use are cleared.
    doRenumberRepeatedOIDs();
    hashLoadPositions.clear();
    // Lines find their boxes before the upgrade, which moves data along them.
    for (DObject* object : getObjects())
        if (DLine* line = qobject_cast<DLine*>(object))
            line->doRestoreGlue();
    doUpgrade();
    doPostLoad();
    setLoadedFromFile(true);
    // Set after the upgrade and the post-load, so that changes made by them do not leave a freshly
    // opened diagram marked as modified.
    setModified(false);
    if (!getLoadErrors().isEmpty()) {
        if (error)
            *error = getLoadErrors().join(QLatin1Char('\n'));
        // The objects stay in the diagram even when false is returned; the caller decides what to
        // do with them.
        return false;
    }
    return true;
}

bool DDiagram::doSaveDocument(QDomDocument* doc, QDomElement* root, QString* error)
{
    doPreSave();
    // While a file is written, the model element is written as a start tag
    // and each object's element goes out as soon as it is made.
    bool const streaming = isWritingFile();
    QDomElement element = MVCModel::doSave(doc, streaming ? nullptr : root, false);
    // The diagram's attributes are set before doWriteStart, because a start tag that has gone out
    // cannot take another one.
    doSave(doc, &element);
    if (!doWriteStart(element))
        return false;
    if (!doSaveObjects(doc, &element, false)) {
        if (error)
            *error = QStringLiteral("saving was cancelled");
        return false;
    }
    // The closing tag is written only when streaming; in a document the element is already
    // complete.
    return doWriteSaved(&element) && (!streaming || doWriteEnd());
}

bool DDiagram::doSaveSelection(QDomDocument* doc, QDomElement* element)
{
    bSaveUsed = true;
    elementSaveUsed = *element;
    doClearSaveUsed();
    // The result is kept in a variable so that the state below is reset even after a cancelled
    // save.
    bool done = doSaveObjects(doc, element, true);
    bSaveUsed = false;
    elementSaveUsed = QDomElement();
    doClearSaveUsed();
    return done;
}

ModelList DDiagram::doPaste(QDomElement* container)
{
    listPasted.clear();
    // A null container gives an empty list and leaves the modified mark as it was.
    if (!container)
        return listPasted;
    for (QDomElement child = container->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        MVCModel* object = nullptr;
        bool reused = false;
        if (doLoadObject(&object, &reused, &child, true) && object && !reused)
            listPasted.append(object);
    }
    // Runs after all elements are loaded, so pasted objects can find each other, and while
    // listPasted is still filled, because doPostLoad reads it.
    doPostLoad();
    // Copied before the member is emptied; a list left filled would make the next doPostLoad take
    // a file load for a paste.
    ModelList pasted = listPasted;
    listPasted.clear();
    setModified(true);
    return pasted;
}

void DDiagram::slotProperties()
{
    MVCModel::slotProperties(getDiagramEditor());
}

void DDiagram::doPrintReport() {}
