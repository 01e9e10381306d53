/*
 * Implements a domain: a named data type with its arguments and value list, kept in the model and
 * shared by the columns that use it. The type data lives in fields, which does its own reading and
 * writing, while this class adds the links, the validation and the notices to the model. Loading
 * takes two stages: doLoad reads the element and collects the links, and doPostLoad resolves them
 * later. Creating, renaming or destroying a domain calls the model's doDomainsChanged.
 */
#include "PMDomain.h"

#include "Diagnostics.h"
#include "PMDependencyRow.h"
#include "PMModel.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QTreeWidgetItem>

#include <iterator>

namespace {

char const* const sourceName = "PMDomain";

} // namespace

PMDomain::PMDomain(PMModel* model, char const* name) : MVCModel(model, name)
{
    // A new domain is created by the SQL script but not dropped by it, until these switches are
    // changed.
    setCreateSQLCreate(true);
    setCreateSQLDrop(false);
    setCreateSQLCreateManual(false);
    setCreateSQLDropManual(false);
    doCachePixmap(QStringLiteral("domainIcon"), QStringLiteral(":/Domain_pm_16x16.png"));
    if (model) {
        setHighlight(model->getHighlight());
        model->doDomainsChanged();
    }
}

PMDomain::~PMDomain()
{
    // Users (columns) forget the domain; the rules it uses forget their user.
    const ModelList users = listUsedBy;
    // The loops run over copies, so a callback that changes the domain's own lists cannot upset
    // the iteration.
    for (MVCModel* user : users)
        user->doUsesRemove(this);
    listUsedBy.clear();
    const ModelList used = listUses;
    for (MVCModel* rule : used)
        rule->doUsedByRemove(this, false);
    listUses.clear();
    // When the model is being destroyed and deletes its children, its PMModel part is already
    // gone, the cast gives null, and no notice is sent.
    if (PMModel* model = qobject_cast<PMModel*>(parent()))
        model->doDomainsChanged();
}

// ---- data type ---------------------------------------------------------------------

void PMDomain::setDataType(QString const& text)
{
    // The new text is stored first, because the data type record is then looked up from the
    // fields.
    fields.dataType = text;
    setDataTypeWithArgs();
}

void PMDomain::setDataTypeWithArgs()
{
    fields.setDataTypeWithArgs(fields.getDataTypeRecord(getModel()));
}

// ---- identity, tree and dialogs --------------------------------------------------

PMModel* PMDomain::getModel()
{
    // Null when no PMModel is found above the domain; callers test for it before use.
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

void PMDomain::setName(QString const& name)
{
    // The base class stores the name before the model is told, so whoever reacts sees the new one.
    // A name set while bLoading is on does not mark the model as modified, or merely opening a
    // file would.
    MVCModel::setName(name);
    PMModel* model = getModel();
    if (model)
        model->doDomainsChanged();
    if (model && !bLoading)
        model->setModified(true);
}

QPixmap PMDomain::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("domainIcon"));
}

MVCControllerListViewItem* PMDomain::getListViewItem(MVCControllerListView*)
{
    return nullptr;
}

void PMDomain::slotGoToView(VTLObjectPathList, unsigned int)
{
    slotProperties(nullptr);
}

bool PMDomain::doLoad(QTODBCConnection*, QString const&)
{
    return true;
}

// ---- XML ---------------------------------------------------------------------------

QDomElement PMDomain::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    // The base class gets false whatever the caller passed. Fields and links are then added to the
    // element it returns.
    QDomElement element = MVCModel::doSave(doc, parent, false);
    fields.doSave(doc, element);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMDomain::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // Covers the base class's load, during which setName must not mark the model as modified.
    bLoading = true;
    bool const ok = MVCModel::doLoad(element);
    bLoading = false;

    fields.doLoad(this, element);
    // The arguments are read: the data type rebuilds its text from them.
    if (!element->attribute(QStringLiteral("DataType")).isEmpty())
        setDataTypeWithArgs();

    // An unknown child is skipped with a debug message and leaves the result alone, so a file with
    // extra elements still loads.
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString const tag = child.tagName();
        if (tag == QLatin1String("ValueList"))
            doLoadValueList(&child);
        else if (!storedLinks.doLoadChild(child))
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(tag));
    }
    return ok;
}

bool PMDomain::doLoadValueList(QDomElement* element)
{
    // A missing element is accepted too: nothing is read and the result stays true.
    if (element)
        fields.doLoadValueList(*element);
    return true;
}

void PMDomain::doPostLoad(bool)
{
    // Done after loading, since a link may name an object that comes later in the file.
    storedLinks.doResolve(this, sourceName, __LINE__);
}

// ---- validation and dependencies -----------------------------------------------

void PMDomain::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    // Each row holds a rule's name and three severities. The type and usage rules are looked up by
    // the exact texts in doValidate, so change both places together.
    static PMValidationRules::Default const rules[] = {
        {"Domain name missing", "Information", "Warning", "Error"},
        {"Domain code missing", "", "Information", "Warning"},
        {"Domain comment missing", "", "Information", "Warning"},
        {"Domain description missing", "", "", "Information"},
        {"Domain name duplicate", "Information", "Warning", "Error"},
        {"Domain code duplicate", "Information", "Warning", "Error"},
        {"Domain type missing", "Information", "Warning", "Error"},
        {"Domain type unknown", "Information", "Warning", "Error"},
        {"Domain not used", "", "Information", "Warning"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

void PMDomain::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.checkIdentity(QStringLiteral("Domain"), getDescription(), model);
    QString const type = getDataType();
    // An empty type is reported as missing and skips the lookup, so it is not called unknown as
    // well.
    reporter.check(QStringLiteral("Domain type missing"), type.isEmpty());
    if (!type.isEmpty())
        reporter.check(QStringLiteral("Domain type unknown"), !model->getDataType(type));
    // Reads the list of users, so the links must be resolved before validation, or a used domain
    // would be reported.
    reporter.check(QStringLiteral("Domain not used"), listUsedBy.isEmpty());
}

QTreeWidgetItem* PMDomain::getDependencies(QTreeWidgetItem* parent)
{
    return PMDependencyRow::getDependencyRow(this, parent, false);
}
