/*
 * Maps draw modes and XML tags to the object kinds of the model. Both getNewObject and
 * doLoadObject give the base diagram class its turn and handle what is left, through the same
 * getNew functions where a kind can be drawn. Objects read from XML are made at the origin and
 * then fill themselves from their element. doUpgrade afterwards lets the references adapt
 * themselves.
 */
#include "PMModel.h"

#include "PMDomain.h"
#include "PMFunction.h"
#include "PMInherit.h"
#include "PMProcedure.h"
#include "PMReference.h"
#include "PMRule.h"
#include "PMSequence.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"

// The model's operations that name every kind: making an object of each,
// reading an element of each and upgrading older files. They sit above the
// kinds so that model/ does not include them.

// ---- object creation ----------------------------------------------------------------

MVCModel* PMModel::getNewObject(QPoint const& point)
{
    // The modes from 0 to DrawFrameworkLast belong to the base class; the switch below sees only
    // the others, and a mode it does not know makes nothing.
    int const mode = getDrawMode();
    if (mode >= 0 && mode <= PMFlags::DrawFrameworkLast)
        return DDiagram::getNewObject(point);
    switch (mode) {
    case PMFlags::DrawTable:
        return getNewTable(point);
    case PMFlags::DrawView:
        return getNewView(point);
    case PMFlags::DrawReference: {
        PMReference* reference = getNewReference(point);
        if (!reference)
            return nullptr;
        // The name is built from the id, so the id has to be assigned first: id 12 gives "ref12".
        // An id below 1 counts as not assigned.
        if (reference->getOID() < 1)
            if (MVCModel* owner = qobject_cast<MVCModel*>(reference->parent()))
                reference->setOID(owner->getNextOID(true));
        reference->setName(QStringLiteral("ref") + QString::number(reference->getOID()));
        return reference;
    }
    case PMFlags::DrawTableDerived:
        return getNewTableDerived(point);
    case PMFlags::DrawInherit:
        return getNewInherit(point);
    default:
        return nullptr;
    }
}

PMInherit* PMModel::getNewInherit(QPoint const& point)
{
    PMInherit* inherit = new PMInherit(point, this, nullptr);
    // A new inheritance takes the tree item of the inheritances folder as its own list view item.
    inherit->setListViewItem(getFolderInheritances()->getListViewItem());
    return inherit;
}

// ---- XML of the model element ---------------------------------------------------------

bool PMModel::doLoadObject(MVCModel** object, bool* reused, QDomElement* element, bool pasting)
{
    // The base class has the first say; a tag it accepts never reaches the chain below.
    if (DDiagram::doLoadObject(object, reused, element, pasting))
        return true;
    if (!element)
        return false;

    QString const tag = element->tagName();
    QPoint const origin(0, 0);
    MVCModel* made = nullptr;
    if (tag == QLatin1String("PMTableNormal") || tag == QLatin1String("PMTable")) {
        made = getNewTable(origin);
    } else if (tag == QLatin1String("PMTableDerived")) {
        made = getNewTableDerived(origin);
    } else if (tag == QLatin1String("PMInherit")) {
        made = getNewInherit(origin);
    } else if (tag == QLatin1String("PMView")) {
        made = getNewView(origin);
    } else if (tag == QLatin1String("PMReference")) {
        made = getNewReference(origin);
    } else if (tag == QLatin1String("PMDomain") || tag == QLatin1String("PMRule")) {
        // Pasting a domain or rule that the model already has hands back the existing object with
        // reused set. Its element is not loaded, so the pasted copy does not overwrite the
        // existing fields.
        if (pasting) {
            if (MVCModel* existing = getModel(element)) {
                if (object)
                    *object = existing;
                if (reused)
                    *reused = true;
                return true;
            }
        }
        if (tag == QLatin1String("PMDomain"))
            made = getNewDomain();
        else
            made = getNewRule();
    } else if (tag == QLatin1String("PMProcedure")) {
        made = getNewProcedure();
    } else if (tag == QLatin1String("PMFunction")) {
        made = getNewFunction();
    } else if (tag == QLatin1String("PMTrigger")) {
        made = getNewTrigger();
    } else if (tag == QLatin1String("PMSequence")) {
        made = getNewSequence();
    } else if (tag == QLatin1String("Validation")) {
        // Validation and Grammar hold settings of the model, not objects: they answer true and
        // leave object and reused untouched.
        doLoadValidation(element);
        return true;
    } else if (tag == QLatin1String("Grammar")) {
        doLoadGrammar(element);
        return true;
    } else {
        // An unknown tag succeeds only when the caller's object pointer is already filled.
        return object && *object;
    }

    if (object)
        *object = made;
    if (!made)
        return false;
    if (reused)
        *reused = false;
    // Loading comes last, after object and reused are set, and the return value says that an
    // object was made, not how its load went.
    made->doLoad(element);
    return true;
}

void PMModel::doUpgrade()
{
    const ModelList references = getModels(QString(), QString(), QStringLiteral("PMReference"), 1);
    // The class name in the getModels call is what makes this static_cast valid; changing one
    // requires changing the other.
    for (MVCModel* reference : references)
        static_cast<PMReference*>(reference)->doUpgrade();
}
