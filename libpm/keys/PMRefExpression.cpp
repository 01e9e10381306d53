/*
 * Holds one column pair, a child and a parent column kept as names, under either a key or a
 * reference line. The names are what is saved and loaded; doPostLoad then looks the columns up in
 * the tables of the key and links them. In the other direction, doUsesApply takes the name of a
 * linked column and stores it on the side that the column's table belongs to. Where a table
 * references itself, only the order of the links tells the sides apart, so the child column has to
 * be linked first.
 */
#include "PMRefExpression.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMColumn.h"
#include "PMKey.h"
#include "PMModel.h"
#include "PMReference.h"
#include "PMTableBase.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <iterator>

namespace {
char const* const sourceName = "PMRefExpression";
}

namespace {

void cacheIcon()
{
    MVCModel::doCachePixmap(QStringLiteral("columnIcon"), QStringLiteral(":/Column16x16.png"));
}

} // namespace

PMRefExpression::PMRefExpression(PMKey* key, char const* name) : MVCModel(key, name)
{
    cacheIcon();
}

PMRefExpression::PMRefExpression(PMReference* line, char const* name) : MVCModel(line, name)
{
    cacheIcon();
}

PMRefExpression::PMRefExpression(PMReference* line, QString const& child, QString const& parent, char const* name)
    : MVCModel(line, name), stringChildColumn(child), stringParentColumn(parent)
{
    cacheIcon();
    // The initialisers bypass the setters, so the display name has to be built here. The empty
    // argument is ignored.
    setName(QString());
}

PMRefExpression::~PMRefExpression() = default;

void PMRefExpression::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Reference Expression child column missing", "Information", "Warning", "Error"},
        {"Reference Expression parent column missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

void PMRefExpression::setName(QString const&)
{
    // The name is always derived from the two columns, whatever the caller passes: child A and
    // parent B give "A -> B". The setters call this after each change to keep it current.
    MVCModel::setName(stringChildColumn + QStringLiteral(" -> ") + stringParentColumn);
}

QPixmap PMRefExpression::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("columnIcon"));
}

void PMRefExpression::setChildColumn(QString const& name)
{
    // An unchanged name returns early and spares the rename through MVCModel::setName.
    if (name == stringChildColumn)
        return;
    stringChildColumn = name;
    setName(QString());
}

void PMRefExpression::setParentColumn(QString const& name)
{
    if (name == stringParentColumn)
        return;
    stringParentColumn = name;
    setName(QString());
}

void PMRefExpression::setColumn(unsigned char index, QString const& name)
{
    // Index 0 is the child and 1 the parent, the same numbering as PMKey::getTableObject. Any
    // other index asserts and changes neither name.
    if (index == 0)
        stringChildColumn = name;
    else if (index == 1)
        stringParentColumn = name;
    else
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMRefExpression::setColumn0", "false");
}

QString PMRefExpression::getColumn(unsigned char index) const
{
    if (index == 0)
        return stringChildColumn;
    if (index == 1)
        return stringParentColumn;
    ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMRefExpression::getColumn0", "false");
    return QString();
}

PMReference* PMRefExpression::getReference()
{
    // Null when no line is found above the pair, as a pair can also be created under a key.
    // Callers therefore test both this and getKey.
    return qobject_cast<PMReference*>(getParent("PMReference"));
}

PMKey* PMRefExpression::getKey()
{
    return qobject_cast<PMKey*>(getParent("PMKey"));
}

void PMRefExpression::doUsesApply(MVCModel* used)
{
    PMColumn* column = qobject_cast<PMColumn*>(used);
    if (!column) {
        Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                            QStringLiteral("PMRefExpression not using PMColumn: object name (%1) type(%2)")
                                .arg(used ? used->getName() : QString(),
                                     QLatin1String(used ? used->metaObject()->className() : "")));
        return;
    }
    // The position is needed later for self references. A column that is not among the links is
    // ignored.
    qsizetype const position = listUses.indexOf(used);
    if (position < 0)
        return;
    PMTableBase* own = nullptr;
    PMTableBase* referenced = nullptr;
    // The key is asked first and the line only when there is no key. A key that is not foreign
    // gets no referenced table, so its columns can only match the child side.
    if (PMKey* key = getKey()) {
        own = key->getChildTableObject();
        referenced = key->getForeign() ? key->getParentTableObject() : nullptr;
    } else if (PMReference* line = getReference()) {
        own = line->getChildTableObject();
        referenced = line->getParentTableObject();
    }
    // The side follows from the table that holds the column. A column without a table, or from a
    // table at neither end, leaves both names alone.
    PMTableBase* table = qobject_cast<PMTableBase*>(column->getParent("PMTableBase"));
    bool const child = table && table == own;
    bool const parent = table && table == referenced;
    if (child && parent) {
        // A table referencing itself: both sides are its columns, and the
        // links hold the child column first.
        if (position < 2)
            setColumn(static_cast<unsigned char>(position), used->getName());
    } else if (child) {
        // With different tables at the two ends the position plays no part: a column of the own
        // table is the child even if it is the only link.
        setColumn(0, used->getName());
    } else if (parent) {
        setColumn(1, used->getName());
    }
}

QDomElement PMRefExpression::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = doc->createElement(QStringLiteral("ColumnRef"));
    // A pair that has no id yet takes one from its owner before the element is written.
    if (getOID() < 1)
        if (MVCModel* owner = qobject_cast<MVCModel*>(this->parent()))
            setOID(owner->getNextOID(true));
    element.setAttribute(QStringLiteral("OID"), getOID());
    element.setAttribute(QStringLiteral("NextOID"), getNextOID(false));
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    // An empty side is left out. On loading, the missing attribute reads as an empty string, so
    // the pair comes back the same.
    if (!stringChildColumn.isEmpty())
        element.setAttribute(QStringLiteral("Child"), stringChildColumn);
    if (!stringParentColumn.isEmpty())
        element.setAttribute(QStringLiteral("Parent"), stringParentColumn);
    if (parent)
        parent->appendChild(element);
    return element;
}

bool PMRefExpression::doLoad(QDomElement* element)
{
    if (!element)
        return true;
    // The spelling of the tag decides that of the attributes: "ColumnRef" goes with "Child" and
    // "Parent", "columnref" with the lower-case forms. Under any other tag the names keep their
    // values, but the ids and texts are still read.
    if (element->tagName() == QLatin1String("ColumnRef")) {
        setChildColumn(element->attribute(QStringLiteral("Child")));
        setParentColumn(element->attribute(QStringLiteral("Parent")));
    } else if (element->tagName() == QLatin1String("columnref")) {
        setChildColumn(element->attribute(QStringLiteral("child")));
        setParentColumn(element->attribute(QStringLiteral("parent")));
    }
    // An element without an id gets a new one from the owner, so that the pair does not stay
    // without one.
    if (!element->hasAttribute(QStringLiteral("OID"))) {
        if (MVCModel* owner = qobject_cast<MVCModel*>(parent()))
            setOID(owner->getNextOID(true));
    } else {
        setOID(element->attribute(QStringLiteral("OID")).toInt());
    }
    if (element->hasAttribute(QStringLiteral("NextOID")))
        setNextOID(element->attribute(QStringLiteral("NextOID")).toInt());
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    return true;
}

void PMRefExpression::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMReference* line = getReference();
    PMKey* key = getKey();
    // The line comes first, then the key. Once the model is known to exist, a null line means that
    // there is a key, which the test for the parent side below relies on.
    PMModel* model = line ? line->getModel() : key ? key->getModel() : nullptr;
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.check(QStringLiteral("Reference Expression child column missing"), stringChildColumn.isEmpty(), false);
    // Only a foreign pair has a parent side.
    if (line || key->getForeign())
        reporter.check(QStringLiteral("Reference Expression parent column missing"), stringParentColumn.isEmpty(),
                       false);
}

void PMRefExpression::doPostLoad(bool)
{
    // Only pairs under a key can be linked here, because the tables are looked up through the key.
    PMKey* key = getKey();
    if (!key) {
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMRefExpression::doPostLoad0", "pkey");
        return;
    }
    // The links must start out empty: doUsesApply reads the side of a self reference from the
    // position, and a link left from before would shift child and parent away from 0 and 1.
    if (!listUses.isEmpty())
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMRefExpression::doPostLoad1", "listUses.empty()",
                                       {QString::number(listUses.size())});
    // A foreign key links both sides, child first, and other kinds link the child alone. The index
    // serves as table side and column index at once: 0 looks up the child name in the own table, 1
    // the parent name in the parent table.
    int const count = key->getForeign() ? 2 : 1;
    for (int index = 0; index < count; ++index) {
        PMTableBase* table = key->getTableObject(static_cast<unsigned char>(index));
        if (!table)
            continue;
        QString const name = getColumn(static_cast<unsigned char>(index));
        if (PMColumn* column = table->getColumn(name)) {
            // The link is made from both ends, as clearRefColumns in PMKey later removes it from
            // both. If the column is not found, the pair keeps the name as text and only the link
            // is missing.
            doUsesAdd(column);
            column->doUsedByAdd(this);
        } else {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unable to find column (%1) in table (%2)").arg(name, table->getName()));
        }
    }
}
