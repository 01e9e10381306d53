/*
 * Implements the key of a table: its kind flags, its column pairs, its links to a reference line
 * or an index, its SQL and its XML. The kind setters store a flag and push it into the table's
 * columns, which they find through the names held by the pairs. A foreign key reaches its parent
 * table through the line, so work that needs that table has to run while the line is still linked.
 * Loading takes two passes: doLoad reads attributes and pairs, then doPostLoad resolves the links
 * and pushes the flags. Losing an owned line or the index makes the key delete itself.
 */
#include "PMKey.h"

#include "DHandle.h"
#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "MVCControllerListViewItem.h"
#include "PMColumn.h"
#include "PMFlags.h"
#include "PMIndex.h"
#include "PMModel.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMTableBase.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QIcon>

#include <iterator>

namespace {

char const* const sourceName = "PMKey";

// The flag bit set while the key owns its reference line.
int const ownsLine = 8;

} // namespace

PMKey::PMKey(PMTableBase* table) : MVCModel(table, nullptr)
{
    // getIcon looks the pixmaps up by these three names, so a name changed here has to change
    // there too.
    doCachePixmap(QStringLiteral("primaryKeyIcon"), QStringLiteral(":/PrimaryKey16x16.png"));
    doCachePixmap(QStringLiteral("foreignKeyIcon"), QStringLiteral(":/ForeignKey16x16.png"));
    doCachePixmap(QStringLiteral("uniqueKeyIcon"), QStringLiteral(":/UniqueKey16x16.png"));
}

PMKey::~PMKey()
{
    // Set before the links are cut: the pointers are null by then, so doUsesRemove matches neither
    // and would otherwise report the line and the index as unknown objects.
    bDying = true;
    // The columns lose this key's flags only while the table still stands.
    if (qobject_cast<PMTableBase*>(parent())) {
        // The flags go before the line does, because setForeign compares the own table with the
        // parent table, which it gets through the line. When the table itself is being destroyed,
        // Qt deletes the key from ~QObject, where the parent is no longer a PMTableBase and the
        // cast above gives null.
        if (primary)
            setPrimary(false);
        if (unique)
            setUnique(false);
        if (foreign)
            setForeign(false);
    }
    // Each pointer is cleared first, so that the unlink of the dying object
    // does not delete the key again.
    MVCModel* line = preference.data();
    preference = nullptr;
    delete line;
    MVCModel* index = pindex.data();
    pindex = nullptr;
    delete index;
}

void PMKey::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    // The rule names are lookup keys: doValidate asks for "Key column missing" by the same text,
    // so both places have to change together.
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
    // Renaming marks the model as modified. doLoad calls MVCModel::setName directly and so reads a
    // name without touching that mark.
    MVCModel::setName(name);
    if (PMModel* model = getModel())
        model->setModified(true);
}

QPixmap PMKey::getIcon() const
{
    // The order decides when several flags are set: primary wins over unique. The foreign icon is
    // the fallback, so a key without a kind shows it too.
    if (primary)
        return getPixmapFromCache(QStringLiteral("primaryKeyIcon"));
    if (unique)
        return getPixmapFromCache(QStringLiteral("uniqueKeyIcon"));
    return getPixmapFromCache(QStringLiteral("foreignKeyIcon"));
}

QString PMKey::getListViewItemText()
{
    // Every key that is not primary gets the second suffix, foreign ones included: a key K1 reads
    // "K1 <pk>" when primary and "K1 <ak>" otherwise.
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
    // The static cast holds because setReference and doUsesAdd, the two places that store a line
    // here, both take a PMReference. A line destroyed elsewhere turns the QPointer, and so this
    // result, into null.
    return static_cast<PMReference*>(preference.data());
}

PMIndex* PMKey::getIndex() const
{
    return static_cast<PMIndex*>(pindex.data());
}

void PMKey::setReference(PMReference* line)
{
    // The ownership bit stays as it is. While it is unset, a later doUsesRemove of this line
    // clears the pointer and leaves the key alive.
    preference = line;
}

void PMKey::setTextField(int mode)
{
    if (PMReference* line = getReference())
        line->setTextField(mode);
}

int PMKey::getTextField()
{
    PMReference* line = getReference();
    return line ? line->getTextField() : 0;
}

QStringList PMKey::getOnDeleteOptions()
{
    return {QStringLiteral("CASCADE"), QStringLiteral("SET NULL"), QStringLiteral("NO ACTION"),
            QStringLiteral("SET DEFAULT")};
}

QStringList PMKey::getOnUpdateOptions()
{
    return getOnDeleteOptions();
}

void PMKey::slotGoToView(VTLObjectPathList, unsigned int)
{
    slotProperties(nullptr);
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

QString PMKey::getChildTable()
{
    PMTableBase* table = getChildTableObject();
    return table ? table->getName() : QStringLiteral("");
}

QString PMKey::getParentTable()
{
    PMReference* line = getReference();
    return line ? line->getParentTable() : QString();
}

QString PMKey::getTable(unsigned char side)
{
    PMTableBase* table = getTableObject(side);
    return table ? table->getName() : QString();
}

PMTableBase* PMKey::getTableObject(unsigned char side)
{
    // The side numbers match the column indexes of PMRefExpression, 0 for child and 1 for parent.
    // Its doPostLoad uses one loop index for both, so the two numberings must stay the same.
    if (side == 0)
        return getChildTableObject();
    if (side == 1)
        return getParentTableObject();
    ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMKey::getTableObject0", "false");
    return nullptr;
}

PMRefExpression* PMKey::getNewRefExpression()
{
    // The key is passed as the parent of the pair, and the pair shares the key's list view item
    // instead of getting one of its own.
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
    // The flag is stored even when no column can be reached. Columns are looked up by the pair's
    // child name at the time of the call, so a pair added later, or one whose name is not in the
    // table, gets nothing from this call.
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
        // False only when the line leads back to the own table, as in a self reference. A parent
        // table that is not known yet is null, differs from the own table and therefore counts as
        // remote.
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
        // Linking a line through here is what makes the key its owner: from now on the removal of
        // that line deletes the key, until clearFlag takes the bit away.
        flags |= ownsLine;
        preference = line;
    } else if (PMIndex* index = qobject_cast<PMIndex*>(used)) {
        pindex = index;
    }
}

void PMKey::doUsesRemove(MVCModel* used)
{
    MVCModel::doUsesRemove(used);
    if (!used)
        return;
    if (used == preference.data()) {
        // The pointer is cleared before the delete, so a second removal of the same object no
        // longer matches. The key goes only if it owned the line; doReleaseLine clears the bit
        // beforehand to keep the key.
        preference = nullptr;
        if (flags & ownsLine)
            slotDelete(false);
    } else if (used == pindex.data()) {
        // There is no ownership bit for an index: losing it deletes the key in any case, unless
        // the pointer was cleared first, as the destructor does.
        pindex = nullptr;
        slotDelete(false);
    } else if (!bDying) {
        // A dying key has let go of its line and index already.
        Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                            QStringLiteral("Object removed used by PMKey is not known %1 %2 %3")
                                .arg(QString::asprintf("%p", static_cast<void*>(used)), used->getClassName(),
                                     used->getName()));
    }
}

// ---- kind change ------------------------------------------------------------------------

void PMKey::changeKeyType(int type)
{
    // The old kinds are withdrawn from the columns first, so that a change from primary to unique
    // does not leave the primary flag on them. The line is still linked here, which setForeign
    // needs to compare the tables.
    if (primary)
        setPrimary(false);
    if (unique)
        setUnique(false);
    if (foreign)
        setForeign(false);

    switch (type) {
    case PMFlags::KeyTypePrimary:
        setPrimary(true);
        break;
    case PMFlags::KeyTypeUnique:
        setUnique(true);
        break;
    case PMFlags::KeyTypeForeign: {
        setForeign(true);
        // A key that is foreign already keeps the line it has.
        if (getReference())
            return;
        // Without a model or a new line the key stays foreign but has no line, and getSQLCreate
        // then has nothing to ask.
        PMModel* model = getModel();
        PMReference* line = model ? model->getNewReference(QPoint(0, 0)) : nullptr;
        if (!line)
            return;
        line->setName(getName());
        // Both directions are linked, the key using the line and the line being used by the key.
        // The first call also stores the pointer and sets the ownership bit.
        doUsesAdd(line);
        line->doUsedByAdd(this);
        PMTableBase* table = getChildTableObject();
        DHandle* begin = line->getHandleBegin();
        DHandle* end = line->getHandleEnd();
        if (!table || !begin || !end)
            return;
        QPoint const centre = table->boundingRect().center();
        // The handles are moved by offsets, so each target has its present position subtracted.
        // With the table's centre at (200, 100) and both handles at (0, 0), the first moves by
        // (200, 100) and the second by (250, 250), which leaves the end 50 to the right of and 150
        // below the centre.
        line->moveHandleBy(begin, centre - begin->getPosition());
        line->moveHandleBy(end, centre - end->getPosition() + QPoint(50, 150));
        // Only the begin handle is glued, to the key's own table. The end is left free, so the new
        // line has no parent table from this method.
        table->glue(begin);
        return;
    }
    default:
        break;
    }
    // Neither primary nor unique keys, nor keys without a kind, keep a line.
    doReleaseLine();
}

void PMKey::doReleaseLine()
{
    // Ownership goes first: unlinking an owned line deletes the key.
    clearFlag(ownsLine);
    PMReference* line = getReference();
    if (!line)
        return;
    // Has to run before the delete: clearRefColumns finds the parent table through the line and
    // would give up without it.
    clearRefColumns();
    delete line;
}

void PMKey::clearRefColumns()
{
    // The pairs are collected once before any of them is unlinked, and the loop then runs over
    // that fixed list.
    const ModelList pairs = getRefExpressionColumns();
    PMTableBase* parentTable = getParentTableObject();
    if (!parentTable) {
        Diagnostics::report(Diagnostics::Severity::Debug,
                            QStringLiteral("unable to clear ref column: parent table not found for key %1")
                                .arg(getName()));
        return;
    }
    for (MVCModel* object : pairs) {
        PMRefExpression* pair = static_cast<PMRefExpression*>(object);
        PMColumn* column = parentTable->getColumn(pair->getParentColumn());
        if (!column) {
            Diagnostics::report(Diagnostics::Severity::Debug,
                                QStringLiteral("unable to clear ref column: column not found for key %1")
                                    .arg(getName()));
            continue;
        }
        // The link is cut from both ends before the name is blanked. The child side stays, so a
        // pair named "A -> B" ends up as "A -> ".
        pair->doUsesRemove(column);
        column->doUsedByRemove(pair, false);
        pair->setParentColumn(QString());
    }
}

// ---- SQL ------------------------------------------------------------------------------------

namespace {

// Letters, digits and "_", not starting with a digit.
bool isPlainIdentifier(QString const& name)
{
    // An empty name has no first character to test, so it is rejected before at(0) is reached.
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    // Only ASCII passes: "ORDER_ID" is plain, while "ORDER ID" fails at the space and "2ND" has
    // already failed at its first character. Accented letters fail as well, although QChar counts
    // them as letters.
    for (QChar const c : name) {
        char16_t const u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'))
            return false;
    }
    return true;
}

QString sqlName(PMModel* model, QString const& name)
{
    // An empty name stays empty instead of becoming a pair of quotes. The quoting style belongs to
    // the model, so without one the name is returned unchanged.
    if (name.isEmpty() || isPlainIdentifier(name) || !model)
        return name;
    return model->getQuotedIdentifier(name);
}

} // namespace

QString PMKey::getSQLCreate(bool)
{
    if (bAskingLine)
        return QString();
    PMTableBase* table = getChildTableObject();
    if (!table)
        return QString();
    PMModel* model = getModel();
    // Primary and unique take precedence: a key that is also foreign still writes its own
    // constraint here. Only a purely foreign key leaves the statement to its line.
    if (!primary && !unique) {
        if (!foreign)
            return QString();
        PMReference* line = getReference();
        if (!line) {
            ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMKey::getSQLCreate0", "preference != 0");
            return QString();
        }
        // The guard covers just this call. It has to be reset afterwards, or every later request
        // to this key would answer with an empty text.
        bAskingLine = true;
        QString const text = line->getSQLCreate(false);
        bAskingLine = false;
        return text;
    }
    // The columns follow the order of the pairs, joined by commas. Primary key PK_T on table T
    // with pairs A and B gives "ALTER TABLE T ADD CONSTRAINT PK_T", a line break, then "PRIMARY
    // KEY ( A,B )".
    QString columns;
    for (MVCModel* pair : getRefExpressionColumns()) {
        if (!columns.isEmpty())
            columns += QLatin1Char(',');
        columns += sqlName(model, static_cast<PMRefExpression*>(pair)->getChildColumn());
    }
    QString const prefix = QStringLiteral("ALTER TABLE ") + sqlName(model, table->getName()) + QStringLiteral(" ADD ");
    return prefix + QStringLiteral("CONSTRAINT ") + sqlName(model, getName()) +
           (primary ? QStringLiteral(" \nPRIMARY KEY ( ") : QStringLiteral(" \nUNIQUE KEY ( ")) + columns +
           QStringLiteral(" )\n");
}

QString PMKey::getSQLDrop(bool)
{
    if (bAskingLine)
        return QString();
    // Here the line decides, not the kind flags as in getSQLCreate: any key that has a line passes
    // the request on to it.
    if (PMReference* line = getReference()) {
        bAskingLine = true;
        QString const text = line->getSQLDrop(false);
        bAskingLine = false;
        return text;
    }
    PMTableBase* table = getChildTableObject();
    if (!table)
        return QString();
    PMModel* model = getModel();
    return QStringLiteral("ALTER TABLE ") + sqlName(model, table->getName()) + QStringLiteral(" DROP CONSTRAINT ") +
           sqlName(model, getName()) + QStringLiteral("\n");
}

// ---- validation -------------------------------------------------------------------------------

void PMKey::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.checkIdentity(QStringLiteral("Key"), getDescription(), model, true);
    // The search for used columns is skipped when the model holds no value for this rule.
    if (!model->getValidationPropertyValue(QStringLiteral("Key column missing")).isEmpty())
        reporter.check(QStringLiteral("Key column missing"),
                       getUses(QString(), QString(), QStringLiteral("PMColumn"), -1).isEmpty());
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
    // A key without a kind says so; older files' keys without any of the
    // three become unique keys when read.
    if (!primary && !unique && !foreign)
        element.setAttribute(QStringLiteral("Unique"), 0);
    if (!match.isEmpty())
        element.setAttribute(QStringLiteral("Match"), match);
    // NO ACTION is left out just like an unset option, so a key saved with it reads back with an
    // empty text.
    if (!onDelete.isEmpty() && onDelete != QLatin1String("NO ACTION"))
        element.setAttribute(QStringLiteral("OnDelete"), onDelete);
    if (!onUpdate.isEmpty() && onUpdate != QLatin1String("NO ACTION"))
        element.setAttribute(QStringLiteral("OnUpdate"), onUpdate);
    if (deferrable)
        element.setAttribute(QStringLiteral("Deferrable"), 1);
    if (deferred)
        element.setAttribute(QStringLiteral("Deferred"), 1);
    setTextSections(doc, element, getComment(), QStringLiteral("Comment"));
    // Each pair appends its own ColumnRef to the key's element, the tag that doLoad turns back
    // into a pair.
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
    // The lambda leaves the text it found in the shared variable, so each branch has to use it
    // before the next call. A missing attribute and an empty one count the same, but "0" counts as
    // present.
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
    bKindRead = false;
    // The setters find no columns yet on a newly created key, because its pairs are read further
    // down. What matters here is the stored flag and bKindRead; doPostLoad repeats the push for
    // primary and unique keys.
    if (has(QStringLiteral("Primary"))) {
        setPrimary(value.toInt() != 0);
        bKindRead = true;
    }
    if (has(QStringLiteral("Unique"))) {
        setUnique(value.toInt() != 0);
        bKindRead = true;
    }
    if (has(QStringLiteral("Foreign"))) {
        setForeign(value.toInt() != 0);
        bKindRead = true;
    }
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
    if (getTextSections(element, QStringLiteral("Comment"), &comment))
        setComment(comment);
    for (QDomNode node = element->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement child = node.toElement();
        QString const tag = child.tagName();
        // Both spellings of the tag are accepted, and PMRefExpression::doLoad picks the matching
        // attribute names. Other children are offered to the stored links and reported if those do
        // not take them.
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
    // Resolving comes first because the tests below read the line pointer and the ownership bit,
    // and because pairs made here from direct columns must exist before the kind is pushed into
    // the columns.
    storedLinks.doResolve(this, sourceName, __LINE__, [this](MVCModel* used) {
        PMColumn* column = qobject_cast<PMColumn*>(used);
        // Older files let a key use its columns directly.
        if (column)
            getNewRefExpression()->setChildColumn(column->getName());
        return column != nullptr;
    });
    // A key that owns a line is the line's foreign key, whatever its
    // element said: the line post-loads its pairs.
    if (!primary && !unique && !foreign && getReference() && (flags & ownsLine)) {
        // The flag alone: the columns' own elements hold theirs, and the
        // line's glue, which tells a self reference, is not restored yet.
        foreign = true;
        doRefreshListViewItem();
    }
    // Post-loading the pairs here as well would link them twice, and PMRefExpression::doPostLoad
    // asserts that a pair has no links yet.
    if (foreign)
        return;
    // The pairs exist now, so the push reaches the columns. A file with Unique="0" set bKindRead
    // and keeps the key without a kind, while an element with none of the three attributes makes
    // it unique.
    if (primary)
        setPrimary(true);
    else if (unique || !bKindRead)
        setUnique(true);
    for (MVCModel* pair : getRefExpressionColumns())
        pair->doPostLoad(pastedOnly);
}
