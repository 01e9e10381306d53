/*
 * Models one column of a table: its key flags, data type, optional domain, check texts, tree item,
 * XML form and validation. Type text enters through setDataType() or doLoad() and passes through
 * setDataTypeWithArgs(), which splits the compact form, may swap the text for a domain link and
 * builds the text with arguments. pdomain follows the uses list, because doUsesAdd() and
 * doUsesRemove() maintain it. Loading takes two steps: doLoad() reads the element and collects
 * stored links, and doPostLoad() resolves them and rebuilds the type text. During both, bLoading
 * holds back side effects meant for user edits.
 */
#include "PMColumn.h"

#include "Diagnostics.h"
#include "MVCControllerListViewItem.h"
#include "PMDataType.h"
#include "PMDomain.h"
#include "PMModel.h"
#include "PMTableBase.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QIcon>
#include <QRegularExpression>

#include <iterator>

namespace {

char const* const sourceName = "PMColumn";

// The text with every whole identifier that word matches replaced by name.
QString replaceIdentifier(QString const& text, QRegularExpression const& word, QString const& name)
{
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = word.globalMatch(text);
    while (it.hasNext()) {
        QRegularExpressionMatch match = it.next();
        // Copies the gap before the match, then the new name as plain text, so a backslash in it
        // has no special meaning. With "id" becoming "key", "id > 0 AND id < 9" is built from
        // "key", " > 0 AND ", "key" and the rest " < 9".
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += name;
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

bool isSet(QString const& flag)
{
    // toInt() gives 0 for text that is not a number, so "1" counts as set, while "0" and "true" do
    // not.
    return flag.toInt() != 0;
}

} // namespace

PMColumn::PMColumn(PMTableBase* table, char const* name) : MVCModel(table, name)
{
    setCreateSQLCreateManual(false);
    // The first argument of each call is the cache key that getIcon() asks for; the two lists have
    // to agree.
    doCachePixmap(QStringLiteral("primaryKeyIcon"), QStringLiteral(":/PrimaryKey16x16.png"));
    doCachePixmap(QStringLiteral("foreignKeyIcon"), QStringLiteral(":/ForeignKey16x16.png"));
    doCachePixmap(QStringLiteral("uniqueKeyIcon"), QStringLiteral(":/UniqueKey16x16.png"));
    doCachePixmap(QStringLiteral("columnIcon"), QStringLiteral(":/Column16x16.png"));
    doCachePixmap(QStringLiteral("primaryForeignKeyIcon"), QStringLiteral(":/PrimaryForeignKey16x16.png"));
    doCachePixmap(QStringLiteral("primaryUniqueKeyIcon"), QStringLiteral(":/PrimaryUniqueKey16x16.png"));
    doCachePixmap(QStringLiteral("uniqueForeignKeyIcon"), QStringLiteral(":/UniqueForeignKey16x16.png"));
    if (table)
        setHighlight(table->getHighlight());
}

PMColumn::~PMColumn() = default;

void PMColumn::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    // Some of these messages are repeated word for word in the checks of doValidate(), so a change
    // of wording has to be made in both places.
    static PMValidationRules::Default const rules[] = {
        {"Column name missing", "Information", "Warning", "Error"},
        {"Column code missing", "", "Information", "Warning"},
        {"Column comment missing", "", "Information", "Warning"},
        {"Column description missing", "", "", "Information"},
        {"Column name duplicate", "Information", "Warning", "Error"},
        {"Column code duplicate", "Information", "Warning", "Error"},
        {"Column is primary key but not mandatory", "Information", "Warning", "Error"},
        {"Column data type missing", "Information", "Warning", "Error"},
        {"Column too large for data type", "", "Information", "Warning"},
        {"Column scale too large for data type", "", "Information", "Warning"},
        {"Column scale too small for data type", "", "Information", "Warning"},
        {"Column mandatory flag invalid for data type", "", "Information", "Warning"},
        {"Column data type unknown", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

// ---- navigation ----------------------------------------------------------------

PMTableBase* PMColumn::getTable()
{
    return qobject_cast<PMTableBase*>(getParent("PMTableBase"));
}

PMModel* PMColumn::getModel()
{
    PMTableBase* table = getTable();
    return table ? table->getModel() : nullptr;
}

// ---- domain link -----------------------------------------------------------------

void PMColumn::setDomain(PMDomain* domain)
{
    // Unlinks both directions before the new domain is linked. The local copy is needed because
    // doUsesRemove() sets pdomain to null. A null argument therefore just detaches the column.
    if (pdomain) {
        PMDomain* old = pdomain;
        old->doUsedByRemove(this, false);
        doUsesRemove(old);
    }
    if (!domain)
        return;
    doUsesAdd(domain);
    domain->doUsedByAdd(this);
}

void PMColumn::doUsesAdd(MVCModel* used)
{
    MVCModel::doUsesAdd(used);
    // Setting pdomain here rather than in setDomain() means that a link added by another route,
    // such as the resolving of stored links in doPostLoad(), also becomes the column's domain.
    if (PMDomain* domain = qobject_cast<PMDomain*>(used))
        pdomain = domain;
}

void PMColumn::doUsesRemove(MVCModel* used)
{
    MVCModel::doUsesRemove(used);
    // Clears pdomain whichever domain is removed, so a replacement has to remove the old domain
    // before it adds the new one, as setDomain() does.
    if (used && qobject_cast<PMDomain*>(used))
        pdomain = nullptr;
}

PMDomain* PMColumn::getDomainNamed(QString const& text)
{
    PMModel* model = getModel();
    if (!model || text.isEmpty())
        return nullptr;
    return model->getDomain(text, false);
}

// ---- key flags, tree and icon ------------------------------------------------------

void PMColumn::setPrimaryKey(bool on)
{
    primaryKey = on;
    doRefreshListViewItem();
}

void PMColumn::setUniqueKey(bool on)
{
    uniqueKey = on;
    doRefreshListViewItem();
}

void PMColumn::setForeignKey(bool on)
{
    foreignKey = on;
    doRefreshListViewItem();
}

void PMColumn::doRefreshListViewItem()
{
    // Calls the base class by name because the getListViewItem() of this class takes a parent and
    // creates a new item. A column not shown in the tree has no item and needs no refresh.
    MVCControllerListViewItem* item = MVCModel::getListViewItem();
    if (!item)
        return;
    item->setText(0, getListViewItemText());
    item->setIcon(0, QIcon(getIcon()));
}

QString PMColumn::getID() const
{
    QString id;
    if (primaryKey)
        id += QLatin1String("pk,");
    if (uniqueKey)
        id += QLatin1String("uk,");
    if (foreignKey)
        id += QLatin1String("fk,");
    // Drops the comma after the last entry: primary and foreign key give "pk,fk," and then
    // "pk,fk". With no flag set the text is empty and chop() leaves it so.
    id.chop(1);
    return id;
}

QString PMColumn::getKeyIndicator()
{
    // Unlike getID(), the result carries its own leading space and angle brackets, for example "
    // <pk,fk>", and is empty for a column without keys.
    QStringList letters;
    if (getPrimaryKey())
        letters.append(QStringLiteral("pk"));
    if (getUniqueKey())
        letters.append(QStringLiteral("uk"));
    if (getForeignKey())
        letters.append(QStringLiteral("fk"));
    if (letters.isEmpty())
        return QString();
    return QStringLiteral(" <") + letters.join(QLatin1Char(',')) + QLatin1Char('>');
}

QString PMColumn::getListViewItemText()
{
    return getName() + QLatin1Char(' ') + getKeyIndicator();
}

QPixmap PMColumn::getIcon() const
{
    // Pairs are tested before single flags, otherwise a primary foreign key would get the plain
    // primary icon. There is no icon for all three flags: such a column takes the first branch and
    // shows as primary and foreign key.
    char const* name = "columnIcon";
    if (primaryKey && foreignKey)
        name = "primaryForeignKeyIcon";
    else if (primaryKey && uniqueKey)
        name = "primaryUniqueKeyIcon";
    else if (primaryKey)
        name = "primaryKeyIcon";
    else if (uniqueKey && foreignKey)
        name = "uniqueForeignKeyIcon";
    else if (uniqueKey)
        name = "uniqueKeyIcon";
    else if (foreignKey)
        name = "foreignKeyIcon";
    return getPixmapFromCache(QString::fromLatin1(name));
}

MVCControllerListViewItem* PMColumn::getListViewItem(MVCControllerListViewItem* parent)
{
    return new MVCControllerListViewItem(this, parent);
}

// ---- renaming ------------------------------------------------------------------------

void PMColumn::setName(QString const& name)
{
    QString const current = getName();
    if (name == current)
        return;
    // Without a current name the pattern would match empty places in the check texts and insert
    // the new name there. The lookarounds are used instead of \b because a name may begin or end
    // with a character outside \w, such as "cost$", where \b would not match before a space.
    // escape() keeps such characters literal, and ignoring case means that "ID" in a check is
    // renamed together with "id".
    if (!current.isEmpty() && (!fields.serverCheck.isEmpty() || !fields.clientCheck.isEmpty())) {
        // Whole identifiers only: renaming "id" leaves "valid" alone.
        QRegularExpression const word(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(current) +
                                          QStringLiteral("(?!\\w)"),
                                      QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::UseUnicodePropertiesOption);
        if (!fields.serverCheck.isEmpty())
            setServerCheck(replaceIdentifier(fields.serverCheck, word, name));
        if (!fields.clientCheck.isEmpty())
            setClientCheck(replaceIdentifier(fields.clientCheck, word, name));
    }
    // Loading also sets names, and opening a file must not mark the model as modified.
    if (!bLoading)
        if (PMModel* model = getModel())
            model->setModified(true);
    MVCModel::setName(name);
}

// ---- data type text ------------------------------------------------------------------

void PMColumn::setDataType(QString const& text)
{
    // The raw text is stored first because the next call works on the field and may change it: a
    // compact form is cut down to its base name, and a domain's name is replaced by the link.
    fields.dataType = text;
    setDataTypeWithArgs();
}

void PMColumn::setDataTypeWithArgs()
{
    // Cleared first, so that the early returns below leave an empty text and not the arguments of
    // the previous type.
    fields.dataTypeWithArgs.clear();
    PMModel* model = getModel();
    PMDataType const* type = fields.getDataTypeRecord(model);
    // Reached when the text as it stands has no type record. Without a '[' it can only be a domain
    // name or unknown; with one it is taken apart and its base name looked up again.
    if (!type && model && !fields.dataType.isEmpty()) {
        qsizetype const bracket = fields.dataType.indexOf(QLatin1Char('['));
        if (bracket < 0) {
            // A type text that names a domain exactly (case ignored) takes
            // that domain; any other text is kept for validation to report.
            // While the column reads its element the domains are not read
            // yet: its post-load does this step.
            if (bLoading)
                return;
            // Not reached from doLoad() or doPostLoad(), since both call this with bLoading set.
            // On a match the type text is emptied, because getDataTypeToDisplay() takes the type
            // from pdomain from then on.
            if (PMDomain* domain = getDomainNamed(fields.dataType)) {
                if (domain != pdomain)
                    setDomain(domain);
                fields.dataType.clear();
            }
            return;
        }
        // Compact form: name, optional "(length)", then "[array size]".
        QString base = fields.dataType.left(bracket);
        // For "varchar(20)[5]" the part before the bracket is "varchar(20)". The '(' is at 7,
        // inner starts as "20)" and is cut to "20" for setLength(), and base ends as "varchar".
        qsizetype const open = base.indexOf(QLatin1Char('('));
        if (open >= 0) {
            QString inner = base.mid(open + 1);
            qsizetype const nextOpen = inner.indexOf(QLatin1Char('('));
            if (nextOpen >= 0)
                inner.truncate(nextOpen);
            qsizetype const close = inner.indexOf(QLatin1Char(')'));
            if (close >= 0)
                inner.truncate(close);
            setLength(inner);
            base.truncate(open);
        }
        type = model->getDataType(base);
        // Continues the example with "5]", which is cut to "5". Text from a second '[' on is
        // dropped, so "int[3][4]" passes "3" to setVector(). A missing ']' is accepted and the
        // rest of the text is taken.
        QString array = fields.dataType.mid(bracket + 1);
        qsizetype const nextBracket = array.indexOf(QLatin1Char('['));
        if (nextBracket >= 0)
            array.truncate(nextBracket);
        qsizetype const closeBracket = array.indexOf(QLatin1Char(']'));
        if (closeBracket >= 0)
            array.truncate(closeBracket);
        setVector(array);
        // The base name is kept even when the model does not know it. Length and array size have
        // been passed on by now, and a later call finds no bracket and does not split the text
        // again.
        fields.dataType = base;
        if (!type)
            return;
    }

    // The type is null here when the column has no model or its type text is empty.
    fields.setDataTypeWithArgs(type);
}

QString PMColumn::getDataTypeToDisplay()
{
    PMModel* model = getModel();
    if (!model)
        return QString();
    int const flags = model->getDisplayFlags();
    // This flag governs the whole text: without it the default and NOT NULL are left out too.
    if (!(flags & PMFlags::DisplayDataTypes))
        return QString();
    QString text;
    // For a domain the name wins over the type arguments when both flags are set, and it is also
    // the fallback when neither is.
    if (pdomain) {
        if (flags & PMFlags::DisplayDomainNames)
            text = pdomain->getName();
        else if (flags & PMFlags::DisplayTypeArguments)
            text = pdomain->getDataTypeWithArgs();
        else
            text = pdomain->getName();
    } else {
        text = (flags & PMFlags::DisplayTypeArguments) ? fields.dataTypeWithArgs : fields.dataType;
    }
    // With type arguments, defaults and mandatory all shown, a column can read "char(3) DEFAULT
    // 'EUR' NOT NULL".
    if ((flags & PMFlags::DisplayDefaults) && !fields.defaultValue.isEmpty())
        text += QStringLiteral(" DEFAULT ") + fields.defaultValue;
    if ((flags & PMFlags::DisplayMandatory) && fields.mandatory)
        text += QStringLiteral(" NOT NULL");
    return text;
}

// ---- going to the object ------------------------------------------------------------

void PMColumn::slotGoToView(VTLObjectPathList, unsigned int)
{
    slotProperties(nullptr);
}

// ---- XML -----------------------------------------------------------------------------

QDomElement PMColumn::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = MVCModel::doSave(doc, parent, false);
    // Empty texts and false flags get no attribute. For a missing flag doLoad() keeps the current
    // value, so a saved false relies on the column starting with that flag off.
    auto text = [&](QString const& attribute, QString const& value) {
        if (!value.isEmpty())
            element.setAttribute(attribute, value);
    };
    auto flag = [&](QString const& attribute, bool on) {
        if (on)
            element.setAttribute(attribute, 1);
    };
    text(QStringLiteral("Array"), vector);
    flag(QStringLiteral("PrimaryKey"), primaryKey);
    flag(QStringLiteral("UniqueKey"), uniqueKey);
    flag(QStringLiteral("ForeignKey"), foreignKey);
    flag(QStringLiteral("Hidden"), hidden);
    text(QStringLiteral("ServerCheckName"), serverCheckName);
    text(QStringLiteral("ClientCheckName"), clientCheckName);
    fields.doSave(doc, element);
    // The domain is written as a stored link, which doLoad() collects through storedLinks and
    // doPostLoad() turns back into pdomain.
    PMStoredLinks::doSave(doc, &element, this, "PMDomain");
    return element;
}

bool PMColumn::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // While this is set, setName() does not mark the model as modified and setDataTypeWithArgs()
    // does not look for domains. The base class result is only returned at the end; a false one
    // does not cut the reading short.
    bLoading = true;
    bool const result = MVCModel::doLoad(element);
    // Each attribute is looked up once; an empty one keeps the field.
    QString value;
    // Every call overwrites the shared value, so it has to be used before the next call.
    auto has = [element, &value](QString const& attribute) {
        value = element->attribute(attribute);
        return !value.isEmpty();
    };

    // "Decimal" is the scale of older files; "Scale" wins when both are there.
    if (has(QStringLiteral("Decimal")))
        fields.scale = value;
    fields.doLoad(this, element);
    if (has(QStringLiteral("Array")))
        setVector(value);
    // Has to follow fields.doLoad(), which reads the type text this call works on. doPostLoad()
    // repeats the step once the types of the file are known.
    if (has(QStringLiteral("DataType")))
        setDataTypeWithArgs();
    if (has(QStringLiteral("PrimaryKey")))
        setPrimaryKey(isSet(value));
    if (has(QStringLiteral("UniqueKey")))
        setUniqueKey(isSet(value));
    if (has(QStringLiteral("ForeignKey")))
        setForeignKey(isSet(value));
    if (has(QStringLiteral("Hidden")))
        hidden = isSet(value);
    // These two are assigned without a test, so a missing attribute empties them, unlike the
    // fields read through has().
    serverCheckName = element->attribute(QStringLiteral("ServerCheckName"));
    clientCheckName = element->attribute(QStringLiteral("ClientCheckName"));

    for (QDomNode node = element->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement child = node.toElement();
        QString const tag = child.tagName();
        // Value lists go to the fields and link elements to storedLinks. Any other tag is reported
        // at debug level and skipped, so an unknown element does not make the load fail.
        if (tag == QLatin1String("ValueList")) {
            doLoadValueList(&child);
        } else if (!storedLinks.doLoadChild(child)) {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(tag));
        }
    }
    bLoading = false;
    return result;
}

bool PMColumn::doLoadValueList(QDomElement* element)
{
    if (element)
        fields.doLoadValueList(*element);
    return true;
}

void PMColumn::doPostLoad(bool)
{
    // A found domain becomes the column's domain through doUsesAdd.
    storedLinks.doResolve(this, sourceName, __LINE__);
    // The type text was read before the file's grammar: build its text with
    // arguments against it now. A type text that names a domain stays as
    // stored (opening a file changes nothing).
    bLoading = true;
    // With bLoading set, a text without '[' that has no type record returns early: no domain is
    // linked and the text with arguments stays empty.
    setDataTypeWithArgs();
    bLoading = false;
}

// ---- validation -------------------------------------------------------------------------

void PMColumn::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.checkIdentity(QStringLiteral("Column"), getDescription(), getParent("MVCModel"), true);
    reporter.check(QStringLiteral("Column is primary key but not mandatory"), getPrimaryKey() && !getMandatory());
    // A linked domain stands in for the column's own type, whose text may have been emptied when
    // the link was made, so both type checks are skipped.
    if (!getDomain()) {
        QString const type = getDataType();
        reporter.check(QStringLiteral("Column data type missing"), type.isEmpty());
        // An empty type is reported as missing only, not as unknown as well.
        if (!type.isEmpty())
            reporter.check(QStringLiteral("Column data type unknown"), !model->getDataType(type));
    }
}
