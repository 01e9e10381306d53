/*
 * Keeps an index below its table: it creates the index columns, writes and reads them with the
 * index as XML, proposes a name and validates. Saving needs doPreSave first, so that the columns
 * have their ids before the next free one is written. Loading needs doPostLoad afterwards, which
 * resolves the links collected while reading. Table and model are looked up through the parents at
 * each call and may be null, which the methods here test for.
 */
#include "PMIndex.h"

#include "Diagnostics.h"
#include "PMIndexColumn.h"
#include "PMModel.h"
#include "PMTableBase.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QSet>

#include <iterator>

namespace {
char const* const sourceName = "PMIndex";
}

PMIndex::PMIndex(PMTableBase* table, char const* name) : MVCModel(table, name)
{
    setCreateSQLCreate(true);
    setCreateSQLDrop(true);
    setCreateSQLCreateManual(false);
    setCreateSQLDropManual(false);
    doCachePixmap(QStringLiteral("indexIcon"), QStringLiteral(":/Index16x16.png"));
    // Taken from the table as it stands at creation; without a table the index keeps the base's
    // setting.
    if (table)
        setHighlight(table->getHighlight());
}

PMIndex::~PMIndex() = default;

void PMIndex::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Index name missing", "Information", "Warning", "Error"},
        {"Index code missing", "", "Information", "Warning"},
        {"Index comment missing", "", "Information", "Warning"},
        {"Index description missing", "", "", "Information"},
        {"Index name duplicate", "Information", "Warning", "Error"},
        {"Index code duplicate", "Information", "Warning", "Error"},
        {"Index column missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

QPixmap PMIndex::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("indexIcon"));
}

PMTableBase* PMIndex::getTable()
{
    return qobject_cast<PMTableBase*>(getParent("PMTableBase"));
}

PMModel* PMIndex::getModel()
{
    PMTableBase* table = getTable();
    return table ? table->getModel() : nullptr;
}

QString PMIndex::getDefaultName()
{
    PMTableBase* table = getTable();
    if (!table)
        return QString();
    QString const prefix = QStringLiteral("idx") + table->getName();
    ModelList const indexes = table->getModels(QString(), QString(), QStringLiteral("PMIndex"), -1);
    QSet<QString> taken;
    taken.reserve(indexes.size());
    // Its own name does not count as taken, so an index already called idxOrder3 among three can
    // be given that name again.
    for (MVCModel* index : indexes)
        if (index != this)
            taken.insert(index->getName());
    // Take table Order with three indexes, the other two named idxOrder1 and idxOrder3. The first
    // try, idxOrder3, is taken; the loop then tries idxOrder1, also taken, and stops at idxOrder2.
    QString name = prefix + QString::number(indexes.size());
    // At most one number in 1..size+1 is free of the others' names.
    for (qsizetype count = 1; taken.contains(name) && count <= indexes.size() + 1; ++count)
        name = prefix + QString::number(count);
    return name;
}

PMIndexColumn* PMIndex::getNewIndexColumn()
{
    // The index becomes the column's parent, and the column shares the index's list view item.
    PMIndexColumn* column = new PMIndexColumn(this);
    column->setListViewItem(getListViewItem());
    return column;
}

void PMIndex::slotGoToView(VTLObjectPathList, unsigned int)
{
    slotProperties(nullptr);
}

void PMIndex::doPreSave()
{
    MVCModel::doPreSave();
    // The columns take their ids now, so that "NextOID" is final when written.
    for (MVCModel* column : getModels(QString(), QString(), QStringLiteral("PMIndexColumn"), 1))
        column->doPreSave();
}

QDomElement PMIndex::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = MVCModel::doSave(doc, parent, false);
    element.setAttribute(QStringLiteral("NextOID"), getNextOID(false));
    if (unique)
        element.setAttribute(QStringLiteral("Unique"), 1);
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    // A column still without an id would draw one while being saved here, after "NextOID" was
    // written above. That is why doPreSave has to come first.
    for (MVCModel* column : getModels(QString(), QString(), QStringLiteral("PMIndexColumn"), -1))
        column->doSave(doc, &element, false);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMIndex::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // The base's result is what the method returns in the end. Reading goes on whatever it is, and
    // an unknown child element is reported without changing it.
    bool const result = MVCModel::doLoad(element);
    QString name = getName();
    // When the base load leaves the name empty, the lower-case attributes "name" and "unique" are
    // tried instead.
    if (name.isEmpty()) {
        name = element->attribute(QStringLiteral("name"));
        if (!element->attribute(QStringLiteral("unique")).isEmpty())
            setUnique(true);
    }
    // A non-empty text is enough, since doSave writes either 1 or no attribute at all.
    if (!element->attribute(QStringLiteral("Unique")).isEmpty())
        setUnique(true);
    // An element without an id gets the next one from the parent object.
    if (!element->hasAttribute(QStringLiteral("OID")))
        if (MVCModel* owner = qobject_cast<MVCModel*>(parent()))
            setOID(owner->getNextOID(true));
    // Restored before the children are read: an index column without an id draws from this
    // counter, which could otherwise hand out a number already used.
    if (element->hasAttribute(QStringLiteral("NextOID")))
        setNextOID(element->attribute(QStringLiteral("NextOID")).toInt());
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    setName(name);

    for (QDomNode node = element->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement child = node.toElement();
        QString const tag = child.tagName();
        if (tag == QLatin1String("PMIndexColumn") || tag == QLatin1String("indexcolumn")) {
            getNewIndexColumn()->doLoad(&child);
        } else if (!storedLinks.doLoadChild(child)) {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(tag));
        }
    }
    return result;
}

void PMIndex::doPostLoad(bool)
{
    storedLinks.doResolve(this, sourceName, __LINE__);
}

// ---- validation -------------------------------------------------------------------

void PMIndex::doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.checkIdentity(QStringLiteral("Index"), description, getTable(), true);
    QString const columnMissing = QStringLiteral("Index column missing");
    // The columns are gathered only when the model has a value set for this check.
    if (!model->getValidationPropertyValue(columnMissing).isEmpty())
        reporter.check(columnMissing, getModels(QString(), QString(), QStringLiteral("PMIndexColumn"), -1).isEmpty());
    MVCModel::doValidate(type, path);
}
