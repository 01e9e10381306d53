/*
 * Ties an entry of an index to the table column of the same name. The link has two sides, this
 * object's uses and the column's users, and both are changed together. A new name goes through
 * setName, which drops the old link and looks the column up in the index's table. A rename of the
 * linked column arrives in doUsesApply, which takes over the name and leaves the link alone.
 * Loading ends in setName, so the table's columns must exist before its indexes are read.
 */
#include "PMIndexColumn.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMModel.h"
#include "PMTableBase.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <iterator>

namespace {
char const* const sourceName = "PMIndexColumn";
}

// A name given here goes to the base class alone and makes no link; setName does that.
PMIndexColumn::PMIndexColumn(PMIndex* index, char const* name) : MVCModel(index, name), pindex(index) {}

PMIndexColumn::~PMIndexColumn() = default;

void PMIndexColumn::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Index Column name missing", "Information", "Warning", "Error"},
        {"Index Column not in table", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

QPixmap PMIndexColumn::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("columnIcon"));
}

void PMIndexColumn::setName(QString const& name)
{
    // Setting the same name again must not add a second link.
    if (name == getName())
        return;
    if (!getName().isEmpty()) {
        if (listUses.size() != 1)
            ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMIndexColumn::setName0", "listUses.size() == 1");
        // Another column chosen: the old one is no longer indexed here.
        ModelList const used = listUses;
        // Walking a copy keeps the loop valid when removing a link changes listUses.
        for (MVCModel* object : used) {
            if (!qobject_cast<PMColumn*>(object))
                continue;
            doUsesRemove(object);
            object->doUsedByRemove(this, false);
        }
    }
    // An empty name only unlinks. A name the table does not have is still stored below, and
    // doValidate then checks it under "Index Column not in table".
    if (!name.isEmpty())
        doLinkColumn(name);
    MVCModel::setName(name);
}

void PMIndexColumn::doLinkColumn(QString const& name)
{
    PMTableBase* table = pindex ? pindex->getTable() : nullptr;
    if (PMColumn* column = table ? table->getColumn(name) : nullptr) {
        doUsesAdd(column);
        column->doUsedByAdd(this);
        return;
    }
    Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                        QStringLiteral("Unable to find column (%1) in table (%2)")
                            .arg(name, table ? table->getName() : QString()));
}

void PMIndexColumn::doUsesApply(MVCModel* used)
{
    if (qobject_cast<PMColumn*>(used)) {
        // The linked column was renamed: take its name, keep the link.
        if (listUses.contains(used))
            MVCModel::setName(used->getName());
        return;
    }
    Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                        QStringLiteral("PMIndexColumn not using PMColumn: object name (%1) type(%2)")
                            .arg(used ? used->getName() : QString(),
                                 QLatin1String(used ? used->metaObject()->className() : "")));
}

void PMIndexColumn::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = pindex ? pindex->getModel() : nullptr;
    if (!model)
        return;
    PMTableBase* table = pindex->getTable();
    PMValidationReporter reporter(model, this, path);
    reporter.check(QStringLiteral("Index Column name missing"), getName().isEmpty(), false);
    QString const notInTable = QStringLiteral("Index Column not in table");
    // The table is searched only when the model has a value set for this check.
    if (!model->getValidationPropertyValue(notInTable).isEmpty())
        reporter.check(notInTable, !table || !table->getColumn(getName()), false);
}

QDomElement PMIndexColumn::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = doc->createElement(getClassName());
    if (!getName().isEmpty())
        element.setAttribute(QStringLiteral("Name"), getName());
    if (!getCode().isEmpty())
        element.setAttribute(QStringLiteral("Code"), getCode());
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    element.setAttribute(QStringLiteral("Order"), order);
    // An id below 1 means none was given yet, so saving may change both this object and the
    // index's counter.
    if (getOID() < 1 && pindex)
        setOID(pindex->getNextOID(true));
    element.setAttribute(QStringLiteral("OID"), getOID());
    element.setAttribute(QStringLiteral("NextOID"), getNextOID(false));
    if (parent)
        parent->appendChild(element);
    return element;
}

bool PMIndexColumn::doLoad(QDomElement* element)
{
    // A null element answers true here, whereas PMIndex::doLoad answers false.
    if (!element)
        return true;
    QString name = element->attribute(QStringLiteral("Name"));
    setCode(element->attribute(QStringLiteral("Code")));
    // Without "Name" the lower-case spellings are read; a capitalised "Order" found below still
    // replaces the order.
    if (name.isEmpty()) {
        name = element->attribute(QStringLiteral("name"));
        if (!element->attribute(QStringLiteral("order")).isEmpty())
            setOrder(element->attribute(QStringLiteral("order")));
    }
    if (!element->attribute(QStringLiteral("Order")).isEmpty())
        setOrder(element->attribute(QStringLiteral("Order")));
    // A stored id is kept, and a missing one is drawn from the index, whose own counter has been
    // restored by then.
    if (!element->hasAttribute(QStringLiteral("OID"))) {
        if (pindex)
            setOID(pindex->getNextOID(true));
    } else {
        setOID(element->attribute(QStringLiteral("OID")).toInt());
    }
    if (element->hasAttribute(QStringLiteral("NextOID")))
        setNextOID(element->attribute(QStringLiteral("NextOID")).toInt());
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    // This class's setName is needed here because it links the table column. On a newly made
    // object the name is still empty, so there is no old link to drop.
    setName(name);
    return true;
}
