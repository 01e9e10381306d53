#include "PMKey.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "MVCControllerListViewItem.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMModel.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMRule.h"
#include "PMTableBase.h"
#include "PMValidationRules.h"

#include <QIcon>

#include <iterator>

namespace {

char const* const sourceName = "PMKey";

// Reference lines own this bit when the key owns its line.
int const ownsLine = 8;

} // namespace

PMKey::PMKey(PMTableBase* table) : MVCModel(table, nullptr)
{
    doCachePixmap(QStringLiteral("primaryKeyIcon"), QStringLiteral(":/PrimaryKey16x16.png"));
    doCachePixmap(QStringLiteral("foreignKeyIcon"), QStringLiteral(":/ForeignKey16x16.png"));
    doCachePixmap(QStringLiteral("uniqueKeyIcon"), QStringLiteral(":/UniqueKey16x16.png"));
}

PMKey::~PMKey()
{
    // The columns lose this key's flags only while the table still stands.
    if (qobject_cast<PMTableBase*>(parent())) {
        if (primary)
            setPrimary(false);
        if (unique)
            setUnique(false);
        if (foreign)
            setForeign(false);
    }
}

void PMKey::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Key name missing", "Information", "Warning", "Error"},
        {"Key code missing", "", "Information", "Warning"},
        {"Key comment missing", "", "Information", "Warning"},
        {"Key description missing", "", "", "Information"},
        {"Key name duplicate", "Information", "Warning", "Error"},
        {"Key code duplicate", "Information", "Warning", "Error"},
        {"Key column missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

void PMKey::setName(QString const& name)
{
    MVCModel::setName(name);
    if (PMModel* model = getModel())
        model->setModified(true);
}

QPixmap PMKey::getIcon() const
{
    if (primary)
        return getPixmapFromCache(QStringLiteral("primaryKeyIcon"));
    if (unique)
        return getPixmapFromCache(QStringLiteral("uniqueKeyIcon"));
    return getPixmapFromCache(QStringLiteral("foreignKeyIcon"));
}

QString PMKey::getListViewItemText()
{
    return getName() + (primary ? QStringLiteral(" <pk>") : QStringLiteral(" <ak>"));
}

void PMKey::doRefreshListViewItem()
{
    MVCControllerListViewItem* item = getListViewItem();
    if (!item)
        return;
    item->setText(0, getListViewItemText());
    item->setIcon(0, QIcon(getIcon()));
}

PMReference* PMKey::getReference() const
{
    return preference.data();
}

PMIndex* PMKey::getIndex() const
{
    return pindex.data();
}

// ---- tables and pairs ------------------------------------------------------------

PMModel* PMKey::getModel()
{
    PMTableBase* table = getChildTableObject();
    return table ? table->getModel() : nullptr;
}

PMTableBase* PMKey::getChildTableObject()
{
    return qobject_cast<PMTableBase*>(getParent("PMTableBase"));
}

PMTableBase* PMKey::getParentTableObject()
{
    PMReference* line = getReference();
    return line ? line->getParentTableObject() : nullptr;
}

PMTableBase* PMKey::getTableObject(unsigned char side)
{
    if (side == 0)
        return getChildTableObject();
    if (side == 1)
        return getParentTableObject();
    ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMKey::getTableObject0", "false");
    return nullptr;
}

PMRefExpression* PMKey::getNewRefExpression()
{
    PMRefExpression* pair = new PMRefExpression(this);
    pair->setListViewItem(getListViewItem());
    return pair;
}

ModelList PMKey::getRefExpressionColumns()
{
    return getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1);
}

// ---- kind flags -------------------------------------------------------------------

void PMKey::setPrimary(bool on)
{
    primary = on;
    if (PMTableBase* table = getChildTableObject())
        for (MVCModel* pair : getRefExpressionColumns())
            if (PMColumn* column = table->getColumn(static_cast<PMRefExpression*>(pair)->getChildColumn()))
                column->setPrimaryKey(on);
    doRefreshListViewItem();
}

void PMKey::setUnique(bool on)
{
    unique = on;
    if (PMTableBase* table = getChildTableObject())
        for (MVCModel* pair : getRefExpressionColumns())
            if (PMColumn* column = table->getColumn(static_cast<PMRefExpression*>(pair)->getChildColumn()))
                column->setUniqueKey(on);
    doRefreshListViewItem();
}

void PMKey::setForeign(bool on)
{
    foreign = on;
    if (PMTableBase* table = getChildTableObject()) {
        bool const remote = table != getParentTableObject();
        for (MVCModel* pair : getRefExpressionColumns()) {
            if (PMColumn* column = table->getColumn(static_cast<PMRefExpression*>(pair)->getChildColumn())) {
                column->setForeignKey(on);
                column->setForeignKeyRemote(remote);
            }
        }
    }
    doRefreshListViewItem();
}

// ---- links --------------------------------------------------------------------------

void PMKey::doUsesAdd(MVCModel* used)
{
    MVCModel::doUsesAdd(used);
    if (PMReference* line = qobject_cast<PMReference*>(used)) {
        flags |= ownsLine;
        preference = line;
    } else if (PMIndex* index = qobject_cast<PMIndex*>(used)) {
        pindex = index;
    } else if (!qobject_cast<PMRule*>(used)) {
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMKey::doUsesAdd0", "false");
    }
}

void PMKey::doUsesRemove(MVCModel* used)
{
    MVCModel::doUsesRemove(used);
    if (used && used == preference.data())
        preference = nullptr;
    else if (used && used == pindex.data())
        pindex = nullptr;
}

// ---- XML ------------------------------------------------------------------------------

void PMKey::doPreSave()
{
    MVCModel::doPreSave();
    // The pairs take their ids before anything is written.
    for (MVCModel* pair : getModels(QString(), QString(), QStringLiteral("PMRefExpression"), 1))
        pair->doPreSave();
}

QDomElement PMKey::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = doc->createElement(getClassName());
    element.setAttribute(QStringLiteral("OID"), getOID());
    if (!getName().isEmpty())
        element.setAttribute(QStringLiteral("Name"), getName());
    if (!getCode().isEmpty())
        element.setAttribute(QStringLiteral("Code"), getCode());
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    if (primary)
        element.setAttribute(QStringLiteral("Primary"), 1);
    if (unique)
        element.setAttribute(QStringLiteral("Unique"), 1);
    if (foreign)
        element.setAttribute(QStringLiteral("Foreign"), 1);
    if (!match.isEmpty())
        element.setAttribute(QStringLiteral("Match"), match);
    if (!onDelete.isEmpty() && onDelete != QLatin1String("NO ACTION"))
        element.setAttribute(QStringLiteral("OnDelete"), onDelete);
    if (!onUpdate.isEmpty() && onUpdate != QLatin1String("NO ACTION"))
        element.setAttribute(QStringLiteral("OnUpdate"), onUpdate);
    if (deferrable)
        element.setAttribute(QStringLiteral("Deferrable"), 1);
    if (deferred)
        element.setAttribute(QStringLiteral("Deferred"), 1);
    setCommentSection(doc, element, getComment());
    for (MVCModel* pair : getRefExpressionColumns())
        static_cast<PMRefExpression*>(pair)->doSave(doc, &element);
    PMStoredLinks::doSave(doc, &element, this, "PMReference");
    if (parent)
        parent->appendChild(element);
    return element;
}

bool PMKey::doLoad(QDomElement* element)
{
    if (!element)
        return true;
    QString value;
    auto has = [element, &value](QString const& attribute) {
        value = element->attribute(attribute);
        return !value.isEmpty();
    };
    if (has(QStringLiteral("OID")))
        setOID(value.toInt());
    if (has(QStringLiteral("Name")))
        MVCModel::setName(value);
    if (has(QStringLiteral("Code")))
        setCode(value);
    if (has(QStringLiteral("Primary")))
        setPrimary(value.toInt() != 0);
    if (has(QStringLiteral("Unique")))
        setUnique(value.toInt() != 0);
    if (has(QStringLiteral("Foreign")))
        setForeign(value.toInt() != 0);
    if (has(QStringLiteral("Match")))
        setMatch(value);
    if (has(QStringLiteral("OnDelete")))
        setOnDelete(value);
    if (has(QStringLiteral("OnUpdate")))
        setOnUpdate(value);
    if (has(QStringLiteral("Deferrable")))
        setDeferrable(true);
    if (has(QStringLiteral("Deferred")))
        setDeferred(true);
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);

    QString comment;
    if (getCommentSection(element, &comment))
        setComment(comment);
    for (QDomNode node = element->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement child = node.toElement();
        QString const tag = child.tagName();
        if (tag == QLatin1String("ColumnRef") || tag == QLatin1String("columnref")) {
            getNewRefExpression()->doLoad(&child);
        } else if (!storedLinks.doLoadChild(child)) {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1) for %2").arg(tag, getName()));
        }
    }
    return true;
}

void PMKey::doPostLoad(bool pastedOnly)
{
    storedLinks.doResolve(this, sourceName, __LINE__, [this](MVCModel* used) {
        PMColumn* column = qobject_cast<PMColumn*>(used);
        // Older files let a key use its columns directly.
        if (column)
            getNewRefExpression()->setChildColumn(column->getName());
        return column != nullptr;
    });
    if (foreign)
        return;
    if (primary)
        setPrimary(true);
    else
        setUnique(true);
    for (MVCModel* pair : getRefExpressionColumns())
        pair->doPostLoad(pastedOnly);
}
