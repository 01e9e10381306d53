#include "PMReference.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMDependencyRow.h"
#include "PMKey.h"
#include "PMModel.h"
#include "PMRefExpression.h"
#include "PMTableBase.h"
#include "PMValidationRules.h"

#include <QTreeWidgetItem>

#include <iterator>

namespace {

char const* const sourceName = "PMReference";

bool pairNames(ModelList const& pairs, QString const& name, bool parentSide)
{
    for (MVCModel* object : pairs) {
        PMRefExpression* pair = static_cast<PMRefExpression*>(object);
        if ((parentSide ? pair->getParentColumn() : pair->getChildColumn()) == name)
            return true;
    }
    return false;
}

} // namespace

PMReference::PMReference(QPoint const& point, PMModel* model, char const* name) : DLine(point, model, name)
{
    setLineMode(2);
    setGlueBegin(true);
    setGlueEnd(true);
    doCachePixmap(QStringLiteral("referenceIcon"), QStringLiteral(":/Reference16x16.png"));
}

PMReference::~PMReference() = default;

void PMReference::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Reference name missing", "", "Information", "Warning"},
        {"Reference code missing", "", "Information", "Warning"},
        {"Reference comment missing", "", "", "Information"},
        {"Reference description missing", "", "", "Information"},
        {"Reference name duplicate", "", "Information", "Warning"},
        {"Reference code duplicate", "", "Information", "Warning"},
        {"Reference child table missing", "Information", "Warning", "Error"},
        {"Reference parent table missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

QPixmap PMReference::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("referenceIcon"));
}

PMModel* PMReference::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

PMKey* PMReference::getKey()
{
    for (MVCModel* user : getListUsedBy())
        if (PMKey* key = qobject_cast<PMKey*>(user))
            return key;
    return nullptr;
}

PMTableBase* PMReference::getParentTableObject()
{
    return qobject_cast<PMTableBase*>(connector(EndEnd));
}

PMTableBase* PMReference::getChildTableObject()
{
    return qobject_cast<PMTableBase*>(connector(EndBegin));
}

bool PMReference::getParentColumnExists(QString const& name)
{
    if (pairNames(getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1), name, true))
        return true;
    // After the upgrade the pairs of a current reference are its key's.
    PMKey* key = getKey();
    return key && pairNames(key->getRefExpressionColumns(), name, true);
}

bool PMReference::getChildColumnExists(QString const& name)
{
    if (pairNames(getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1), name, false))
        return true;
    PMKey* key = getKey();
    return key && pairNames(key->getRefExpressionColumns(), name, false);
}

PMRefExpression* PMReference::getNewRefExpression()
{
    PMRefExpression* pair = new PMRefExpression(this);
    pair->setListViewItem(getListViewItem());
    return pair;
}

void PMReference::doUpgrade()
{
    const ModelList legacy = getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1);
    PMKey* key = getKey();
    PMTableBase* child = getChildTableObject();
    PMTableBase* parentTable = getParentTableObject();
    if (legacy.isEmpty() && !key)
        return;
    if (!legacy.isEmpty() && !child) {
        Diagnostics::report(
            Diagnostics::Severity::Warning, sourceName, __LINE__,
            QStringLiteral("PMReference: unable to get table object (reference is not attached to table)(%1)")
                .arg(getName()));
        return;
    }
    if (!legacy.isEmpty() && !key) {
        key = child->getNewKey(getName(), PMFlags::KeyForeign, this);
        if (!key)
            return;
    }
    for (MVCModel* object : legacy) {
        PMRefExpression* old = static_cast<PMRefExpression*>(object);
        PMRefExpression* pair = key->getNewRefExpression();
        pair->setChildColumn(old->getChildColumn());
        pair->setParentColumn(old->getParentColumn());
        // The post-load of the line links the key's pairs to their columns;
        // linking here as well would link them twice.
        if (!child->getColumn(old->getChildColumn())) {
            Diagnostics::report(Diagnostics::Severity::Warning, sourceName, __LINE__,
                                QStringLiteral("Unable to find child column (%1) in table (%2) for key (%3)")
                                    .arg(old->getChildColumn(), child->getName(), key->getName()));
        }
        if (parentTable) {
            if (!parentTable->getColumn(old->getParentColumn())) {
                Diagnostics::report(Diagnostics::Severity::Warning, sourceName, __LINE__,
                                    QStringLiteral("Unable to find parent column (%1) in table (%2) for key (%3)")
                                        .arg(old->getParentColumn(), parentTable->getName(), key->getName()));
            }
        } else {
            Diagnostics::report(Diagnostics::Severity::Warning, sourceName, __LINE__,
                                QStringLiteral("Unable to find parent table for key (%1)").arg(key->getName()));
        }
        delete old;
    }
    // The columns of the moved pairs take the key's foreign flag.
    if (!legacy.isEmpty())
        key->setForeign(true);
    if (!match.isEmpty()) {
        key->setMatch(match);
        match.clear();
    }
    if (!onDelete.isEmpty()) {
        key->setOnDelete(onDelete);
        onDelete.clear();
    }
    if (!onUpdate.isEmpty()) {
        key->setOnUpdate(onUpdate);
        onUpdate.clear();
    }
}

QTreeWidgetItem* PMReference::getDependencies(QTreeWidgetItem* parent)
{
    QTreeWidgetItem* row = PMDependencyRow::getDependencyRow(this, parent, true);
    if (!row)
        return nullptr;
    if (PMTableBase* table = getParentTableObject())
        table->getDependencies(row);
    if (PMTableBase* table = getChildTableObject())
        table->getDependencies(row);
    return row;
}

// ---- XML ------------------------------------------------------------------------------

QDomElement PMReference::doSave(QDomDocument* doc, QDomElement* parent, bool onlyOnce)
{
    PMModel* model = getModel();
    if (onlyOnce && model && model->getSaveUsedList().contains(this))
        return QDomElement();
    QDomElement element = DLine::doSave(doc, parent, onlyOnce);
    auto text = [&](QString const& attribute, QString const& value) {
        if (!value.isEmpty())
            element.setAttribute(attribute, value);
    };
    PMTableBase* child = getChildTableObject();
    PMTableBase* parentTable = getParentTableObject();
    text(QStringLiteral("Child"), child ? child->getName().trimmed() : QString());
    text(QStringLiteral("Parent"), parentTable ? parentTable->getName().trimmed() : QString());
    text(QStringLiteral("Match"), match);
    text(QStringLiteral("OnDelete"), onDelete);
    text(QStringLiteral("OnUpdate"), onUpdate);
    for (MVCModel* pair : getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1))
        static_cast<PMRefExpression*>(pair)->doSave(doc, &element);
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMReference::doLoad(QDomElement* element)
{
    if (!element)
        return true;
    DLine::doLoad(element);
    QString value;
    auto has = [element, &value](QString const& attribute) {
        value = element->attribute(attribute);
        return !value.isEmpty();
    };
    if (element->attribute(QStringLiteral("Name")).isEmpty()) {
        if (has(QStringLiteral("match")))
            match = value;
        if (has(QStringLiteral("ondelete")))
            onDelete = value;
        if (has(QStringLiteral("onupdate")))
            onUpdate = value;
    }
    if (has(QStringLiteral("Match")))
        match = value;
    if (has(QStringLiteral("OnDelete")))
        onDelete = value;
    if (has(QStringLiteral("OnUpdate")))
        onUpdate = value;
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString const tag = child.tagName();
        if (tag == QLatin1String("ColumnRef") || tag == QLatin1String("columnref")) {
            getNewRefExpression()->doLoad(&child);
        } else if (storedLinks.doLoadChild(child)) {
            // kept for the post-load
        } else if (tag != QLatin1String("point") && tag != QLatin1String("TextHandle") &&
                   tag != QLatin1String("texthandle")) {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(tag));
        }
    }
    return true;
}

void PMReference::doPostLoad(bool pastedOnly)
{
    DLine::doPostLoad(pastedOnly);
    storedLinks.doResolve(this, sourceName, __LINE__);
    PMKey* key = getKey();
    if (!key) {
        Diagnostics::report(Diagnostics::Severity::Warning,
                            QStringLiteral("PMReference %1 doesn't have atached key. Column key update won't work!")
                                .arg(getName()));
        return;
    }
    if (!key->getForeign()) {
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMReference::doPostLoad0", "pkey->getForeign()");
        return;
    }
    for (MVCModel* pair : key->getRefExpressionColumns())
        pair->doPostLoad(pastedOnly);
}
