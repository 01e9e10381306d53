/*
 * Keeps an object's "Uses" references as plain text while loading and turns them into links
 * between objects later, so a reference may name an object that is loaded after it. Loading fills
 * listLinks, resolving empties it, and saving works from the object's live uses instead.
 */
#include "PMStoredLinks.h"

#include "Diagnostics.h"
#include "PMModel.h"
#include "PMObjectPath.h"

#include <QDomElement>

namespace {

QString describe(PMStoredLinks::Link const& link)
{
    return QStringLiteral("Path \"%1\", Class \"%2\", Name \"%3\"").arg(link.path, link.className, link.name);
}

} // namespace

void PMStoredLinks::doLoad(QDomElement const& uses)
{
    // A missing path becomes "0". A missing class stays empty, which turns off the class check in
    // doResolve; the name serves only the messages.
    listLinks.append(Link{uses.attribute(QStringLiteral("Path"), QStringLiteral("0")),
                          uses.attribute(QStringLiteral("Class")), uses.attribute(QStringLiteral("Name"))});
}

// Answers false for any other tag, so the caller can handle that element itself.
bool PMStoredLinks::doLoadChild(QDomElement const& child)
{
    if (child.tagName() != QLatin1String("Uses"))
        return false;
    doLoad(child);
    return true;
}

void PMStoredLinks::doLoadChildren(QDomElement const& element, char const* source, int line)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (!doLoadChild(child))
            Diagnostics::report(Diagnostics::Severity::Debug, source, line,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(child.tagName()));
}

void PMStoredLinks::doResolve(MVCModel* object, char const* source, int line, Special const& special)
{
    if (!object)
        return;
    PMModel* model = qobject_cast<PMModel*>(object->getParent("PMModel"));
    for (Link const& link : std::as_const(listLinks)) {
        // Without a PMModel above the object no path can be looked up, and each link is reported
        // as not found.
        MVCModel* used = model ? model->getModel(PMObjectPath::fromString(link.path), 0) : nullptr;
        if (!used) {
            Diagnostics::report(Diagnostics::Severity::Error, source, line,
                                QStringLiteral("ERROR: Could not find Used object (%1).").arg(describe(link)));
            continue;
        }
        // The path alone finds the object; the class then guards against a path that leads to
        // something else. A derived class passes, since inherits accepts it.
        if (!link.className.isEmpty() && !used->inherits(link.className.toLatin1().constData())) {
            Diagnostics::report(Diagnostics::Severity::Error, source, line,
                                QStringLiteral("ERROR: Could not find Used object (%1): the path names %2 \"%3\".")
                                    .arg(describe(link), used->getClassName(), used->getName()));
            continue;
        }
        // When the callback answers true it has dealt with the object, and no ordinary link is
        // made.
        if (special && special(used))
            continue;
        // The link is recorded on both sides, so each object can find the other.
        object->doUsesAdd(used);
        used->doUsedByAdd(object);
    }
    // Failed links are dropped as well, so a second call neither reports them again nor links
    // twice.
    listLinks.clear();
}

void PMStoredLinks::doSave(QDomDocument* doc, QDomElement* element, MVCModel* object, char const* alsoCarried)
{
    if (!doc || !element || !object)
        return;
    PMModel* model = qobject_cast<PMModel*>(object->getParent("PMModel"));
    for (MVCModel* used : object->getListUses()) {
        QDomElement uses = doc->createElement(QStringLiteral("Uses"));
        uses.setAttribute(QStringLiteral("Path"), used->getPathString(model));
        uses.setAttribute(QStringLiteral("Class"), used->getClassName());
        uses.setAttribute(QStringLiteral("Name"), used->getName());
        element->appendChild(uses);

        // Rules, and objects of the class in alsoCarried, are also written out in full when the
        // model asks for it, once each however many objects use them.
        bool const carried = used->inherits("PMRule") || (alsoCarried && used->inherits(alsoCarried));
        if (model && model->getSaveUsed() && carried && !model->getSavedUsed(used)) {
            // Recorded before it is saved, so that a chain of uses leading back to this object
            // does not save it again.
            model->doAppendSaveUsed(used);
            used->doSave(doc, &model->getSaveUsedElement(), false);
        }
    }
}
