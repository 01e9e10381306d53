/*
 * Writes SQL text for tables, columns, keys, indexes and comments from the model's objects; the
 * Dialect's flags and the model's option bits choose between the possible forms. createTable ties
 * the parts together: it sorts the keys into clauses on a column's line and separate constraints,
 * has columnLine write the columns, and appends the index statements. Identifiers are quoted by
 * the model through name, while check and default expressions go in as they stand. A clause with
 * nothing to say comes back as an empty string, which callers test before adding separators.
 */
#include "SQLText.h"

#include "PMColumn.h"
#include "PMDataType.h"
#include "PMDomain.h"
#include "PMFlags.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMKey.h"
#include "PMModel.h"
#include "PMRefExpression.h"
#include "PMTableBase.h"
#include "PMTableDerived.h"

#include <QSet>

namespace SQLText {

namespace {

// Words that both databases reserve (and a few that either does); a name
// that is one of them is quoted.
QSet<QString> const& reservedWords()
{
    // Filled on the first call and shared afterwards. The words are in upper case, so a lookup
    // must use upper case too, as isPlainIdentifier does.
    static QSet<QString> const words = [] {
        char const* list[] = {
            "ABORT", "ACTION", "ADD", "ALL", "ALTER", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC",
            "ASYMMETRIC", "AUTHORIZATION", "AUTOINCREMENT", "BETWEEN", "BINARY", "BOTH", "BY", "CASCADE", "CASE",
            "CAST", "CHECK", "COLLATE", "COLUMN", "COMMIT", "CONCURRENTLY", "CONFLICT", "CONSTRAINT", "CREATE",
            "CROSS", "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME",
            "CURRENT_TIMESTAMP", "CURRENT_USER", "DEFAULT", "DEFERRABLE", "DELETE", "DESC", "DISTINCT", "DO",
            "DROP", "ELSE", "END", "ESCAPE", "EXCEPT", "EXISTS", "FALSE", "FETCH", "FOR", "FOREIGN", "FREEZE",
            "FROM", "FULL", "GLOB", "GRANT", "GROUP", "HAVING", "ILIKE", "IN", "INDEX", "INITIALLY", "INNER",
            "INSERT", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LATERAL", "LEADING", "LEFT", "LIKE",
            "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL", "OFFSET", "ON", "ONLY",
            "OR", "ORDER", "OUTER", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES", "REGEXP", "RETURNING", "RIGHT",
            "ROW", "SELECT", "SESSION_USER", "SET", "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "TABLESAMPLE", "THEN",
            "TO", "TRAILING", "TRANSACTION", "TRIGGER", "TRUE", "UNION", "UNIQUE", "UPDATE", "USER", "USING",
            "VALUES", "VARIADIC", "VERBOSE", "VIEW", "WHEN", "WHERE", "WINDOW", "WITH"};
        QSet<QString> set;
        for (char const* word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// The cast is unchecked: className has to name T or a class derived from it.
template <typename T>
QList<T*> children(MVCModel const* owner, char const* className)
{
    QList<T*> result;
    for (MVCModel* object : owner->getModels(QString(), QString(), QString::fromLatin1(className), -1))
        result.append(static_cast<T*>(object));
    return result;
}

// Both sides of a foreign key are read from the same pairs in the same order, so the positions
// match: FOREIGN KEY (a, b) REFERENCES p(x, y) ties a to x and b to y. Primary and unique keys use
// the child side.
QString keyColumns(PMModel* model, PMKey* key, bool parentSide)
{
    QStringList names;
    for (MVCModel* object : key->getRefExpressionColumns()) {
        auto* pair = static_cast<PMRefExpression*>(object);
        names << name(model, parentSide ? pair->getParentColumn() : pair->getChildColumn());
    }
    return names.join(QStringLiteral(", "));
}

// Unquoted, unlike keyColumns, because createTable compares these names with the columns' own
// names.
QStringList childColumns(PMKey* key)
{
    QStringList names;
    for (MVCModel* object : key->getRefExpressionColumns())
        names << static_cast<PMRefExpression*>(object)->getChildColumn();
    return names;
}

// The argument a syntax letter stands for, when the options let it through.
QString argument(PMColumn* column, QChar letter, unsigned int options)
{
    // A switched-off option and a missing value both give an empty string, and columnType ends its
    // argument list at either.
    switch (letter.toLatin1()) {
    case 'n':
        return (options & PMFlags::ColumnCreateLength) ? column->getLength().trimmed() : QString();
    case 'p':
        return (options & PMFlags::ColumnCreatePrecision1) ? column->getPrecision1().trimmed() : QString();
    case 'q':
        return (options & PMFlags::ColumnCreatePrecision2) ? column->getPrecision2().trimmed() : QString();
    case 's':
        return (options & PMFlags::ColumnCreateScale) ? column->getScale().trimmed() : QString();
    default:
        return QString();
    }
}

QString checkClause(PMModel* model, QString const& checkName, QString const& expression)
{
    QString const text = expression.trimmed();
    // A check without an expression gives no clause, even when it has a name. With the name pos
    // and a > 0 the result is CONSTRAINT pos CHECK (a > 0).
    if (text.isEmpty())
        return QString();
    QString clause;
    if (!checkName.trimmed().isEmpty())
        clause = QStringLiteral("CONSTRAINT ") + name(model, checkName.trimmed()) + QLatin1Char(' ');
    return clause + QStringLiteral("CHECK (") + text + QLatin1Char(')');
}

QString valuesClause(QString const& subject, QStringList const& values)
{
    // For the subject state and the values new, blank and 3 this gives CHECK (state IN ('new',
    // 3)). If only blanks are there, no clause is written, since the list would be empty.
    QStringList literals;
    for (QString const& value : values)
        if (!value.trimmed().isEmpty())
            literals << literal(value.trimmed());
    if (literals.isEmpty())
        return QString();
    return QStringLiteral("CHECK (") + subject + QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) +
           QStringLiteral("))");
}

// The sequence name of a "nextval('name')" default, as its literal has it.
QString nextvalSequence(QString const& defaultValue)
{
    qsizetype const call = defaultValue.indexOf(QLatin1String("nextval("), 0, Qt::CaseInsensitive);
    if (call < 0)
        return QString();
    // The search for quotes starts at the call, so earlier ones do not count:
    // nextval('s_id'::regclass) gives s_id.
    qsizetype const open = defaultValue.indexOf(QLatin1Char('\''), call);
    qsizetype const close = open < 0 ? -1 : defaultValue.indexOf(QLatin1Char('\''), open + 1);
    // One test covers three cases: no opening quote (both are -1), no closing quote, and nothing
    // between the two.
    if (close <= open + 1)
        return QString();
    return defaultValue.mid(open + 1, close - open - 1);
}

// Decides where a word ends for replaceWord. An underscore counts, so VALUE is not found inside
// VALUE_2.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// text with each whole word word (case ignored, outside quotes) replaced by by.
QString replaceWord(QString const& text, QString const& word, QString const& by)
{
    QString result;
    result.reserve(text.size());
    // Holds the quote character that is open, or null outside quotes. A doubled quote inside a
    // literal closes and at once reopens it, so the text after it still counts as quoted.
    QChar quote;
    qsizetype i = 0;
    while (i < text.size()) {
        QChar const c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            result += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            result += c;
            ++i;
            continue;
        }
        // The word must match in full and have no word character on either side: replacing VALUE
        // by qty turns VALUE > 0 AND MYVALUE < 9 into qty > 0 AND MYVALUE < 9. The index tests
        // come first, so that text.at is not called outside the text.
        bool const starts = (i == 0 || !isWordCharacter(text.at(i - 1))) &&
                            text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                            (i + word.size() >= text.size() || !isWordCharacter(text.at(i + word.size())));
        if (starts) {
            result += by;
            i += word.size();
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

// Puts the parts in a fixed order: name, type, default, NOT NULL, key clause, checks. inlineKey is
// the finished text of keys that stand on this line, or empty.
QString columnLine(PMModel* model, PMColumn* column, Dialect const& dialect, QString const& inlineKey)
{
    QString const columnName = name(model, column->getName());
    QString line = QStringLiteral("    ") + columnName;
    QString const type = columnType(model, column, dialect);
    if (!type.isEmpty())
        line += QLatin1Char(' ') + type;
    PMDomain* domain = column->getDomain();
    // A dialect without domain types cannot refer to the domain by name, so its default, mandatory
    // flag and checks are written out on the column instead.
    bool const flatDomain = domain && !dialect.domainTypes;
    QString defaultValue = column->getDefault().trimmed();
    // The domain's default is a fallback; one set on the column wins.
    if (defaultValue.isEmpty() && flatDomain)
        defaultValue = domain->getDefault().trimmed();
    if (!defaultValue.isEmpty())
        line += QStringLiteral(" DEFAULT ") + defaultValue;
    // Here neither side overrides the other: a mandatory domain makes the column NOT NULL even if
    // the column itself is optional.
    if (column->getMandatory() || (flatDomain && domain->isMandatory()))
        line += QStringLiteral(" NOT NULL");
    if (!inlineKey.isEmpty())
        line += QLatin1Char(' ') + inlineKey;
    QString const check = checkClause(model, column->getServerCheckName(), column->getServerCheck());
    if (!check.isEmpty())
        line += QLatin1Char(' ') + check;
    QString const values = valuesClause(columnName, column->getValues());
    if (!values.isEmpty())
        line += QLatin1Char(' ') + values;
    // The domain's checks are added to the column's own, and a value has to pass them all.
    if (flatDomain) {
        QString domainCheck = domain->getServerCheck().trimmed();
        if (!domainCheck.isEmpty()) {
            // A domain check names its value VALUE; the column's name stands there.
            domainCheck = replaceWord(domainCheck, QStringLiteral("VALUE"), columnName);
            line += QStringLiteral(" CHECK (") + domainCheck + QLatin1Char(')');
        }
        QString const domainValues = valuesClause(columnName, domain->getValues());
        if (!domainValues.isEmpty())
            line += QLatin1Char(' ') + domainValues;
    }
    return line;
}

} // namespace

// Tells whether a name can stand without quotes. Only ASCII letters, digits and underscores pass,
// and no digit in first place: item_2 passes, 2nd does not, Item fails when lowerOnly is set, and
// order fails as a reserved word.
bool isPlainIdentifier(QString const& text, bool lowerOnly)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ushort const c = text.at(i).unicode();
        bool const lower = c >= 'a' && c <= 'z';
        bool const upper = c >= 'A' && c <= 'Z';
        bool const digit = c >= '0' && c <= '9';
        if (upper && lowerOnly)
            return false;
        if (!(lower || upper || c == '_' || (digit && i > 0)))
            return false;
    }
    return !reservedWords().contains(text.toUpper());
}

QString name(PMModel* model, QString const& text)
{
    // Without a model there are no quoting rules to apply, and the text is returned unchanged.
    return model ? model->getQuotedIdentifier(text) : text;
}

namespace {

// The parts of a qualified name in a model with schemas; one part otherwise.
QStringList nameParts(PMModel* model, QString const& name)
{
    // In a model without a default schema a dot is just a character of the name. The result has at
    // least one part on each path, which localName relies on.
    if (!model || model->getDefaultSchema().isEmpty() || !name.contains(QLatin1Char('.')))
        return {name};
    QStringList parts = name.split(QLatin1Char('.'));
    // A leading catalogue part is dropped: db.sales.orders becomes sales and orders. Names of four
    // or more parts, or with nothing after the dot, stay whole.
    if (parts.size() == 3)
        parts.removeFirst();
    if (parts.size() != 2 || parts.at(1).isEmpty())
        return {name};
    // An empty schema is dropped as well, so .orders gives orders alone.
    if (parts.at(0).isEmpty())
        parts.removeFirst();
    return parts;
}

} // namespace

QString objectName(PMModel* model, QString const& name)
{
    QStringList parts = nameParts(model, name);
    // Each part is quoted by itself, so the dot stays a separator; quoted as a whole, sales.orders
    // would be a single identifier.
    for (QString& part : parts)
        part = SQLText::name(model, part);
    return parts.join(QLatin1Char('.'));
}

QString localName(PMModel* model, QString const& name)
{
    return SQLText::name(model, nameParts(model, name).constLast());
}

QString columnType(PMModel* model, PMColumn* column, Dialect const& dialect)
{
    // A domain takes precedence over the column's own type. It is either named or, in a dialect
    // without domain types, replaced by its data type, with arguments where it has them.
    if (PMDomain* domain = column->getDomain()) {
        if (dialect.domainTypes)
            return objectName(model, domain->getName());
        return domain->getDataTypeWithArgs().isEmpty() ? domain->getDataType() : domain->getDataTypeWithArgs();
    }
    QString const type = column->getDataType().trimmed();
    // The options and syntax records come from the model, so without one the bare type is what can
    // be given.
    if (type.isEmpty() || !model)
        return type;
    unsigned int const options = model->getColumnCreateOption();
    QString result = type;
    PMDataType const* record = model->getDataType(type);
    if (record) {
        qsizetype const open = record->syntax.indexOf(QLatin1Char('('));
        qsizetype const close = record->syntax.lastIndexOf(QLatin1Char(')'));
        // For a syntax ending in (p,s), with 10 and 2 on the column, (10,2) is added to the type.
        // A type with no record or no parentheses in its syntax gets no arguments.
        if (open >= 0 && close > open) {
            QStringList arguments;
            for (QString const& letter : record->syntax.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
                QString const trimmed = letter.trimmed();
                QString const value = trimmed.size() == 1 ? argument(column, trimmed.at(0), options) : QString();
                // An argument left out ends the list: later ones would take its place.
                if (value.isEmpty())
                    break;
                arguments << value;
            }
            if (!arguments.isEmpty())
                result += QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    }
    // The array bound follows the arguments: a vector of 3 turns integer into integer[3].
    if (dialect.arrays && (options & PMFlags::ColumnCreateArray) && !column->getVector().trimmed().isEmpty())
        result += QLatin1Char('[') + column->getVector().trimmed() + QLatin1Char(']');
    return result;
}

QString foreignKeyClause(PMKey* key, bool withOptions)
{
    PMModel* model = key->getModel();
    PMTableBase* parent = key->getParentTableObject();
    // The parent table's own name is preferred; the name stored in the key serves when there is no
    // table object.
    QString text = QStringLiteral("FOREIGN KEY (") + keyColumns(model, key, false) + QStringLiteral(") REFERENCES ") +
                   objectName(model, parent ? parent->getName() : key->getParentTable()) + QStringLiteral("(") +
                   keyColumns(model, key, true) + QLatin1Char(')');
    if (!withOptions)
        return text;
    QString const match = key->getMatch().trimmed();
    if (!match.isEmpty())
        text += QStringLiteral(" MATCH ") + match.toUpper();
    QString const onUpdate = key->getOnUpdate().trimmed();
    if (!onUpdate.isEmpty())
        text += QStringLiteral(" ON UPDATE ") + onUpdate.toUpper();
    QString const onDelete = key->getOnDelete().trimmed();
    if (!onDelete.isEmpty())
        text += QStringLiteral(" ON DELETE ") + onDelete.toUpper();
    // Deferred is looked at only for a deferrable key, since INITIALLY DEFERRED makes no sense
    // without DEFERRABLE.
    if (key->getDeferrable())
        text += key->getDeferred() ? QStringLiteral(" DEFERRABLE INITIALLY DEFERRED") : QStringLiteral(" DEFERRABLE");
    return text;
}

QString columnDefinition(PMColumn* column, Dialect const& dialect)
{
    // Cuts off the four blanks that columnLine puts in front, so the two must change together. No
    // key clause is passed, and none appears.
    return columnLine(column->getModel(), column, dialect, QString()).mid(4);
}

// Returns the whole script for one table: sequences its defaults call, the CREATE TABLE statement,
// then its indexes. Keys are handled before columns because their compact forms have to be ready
// when the column lines are written.
QString createTable(PMTableBase* table, Dialect const& dialect)
{
    PMModel* model = table->getModel();
    unsigned int const options = model ? model->getCreateOption() : PMFlags::CreateOptionsDefault;
    QList<PMColumn*> const columns = children<PMColumn>(table, "PMColumn");
    QList<PMKey*> const keys = children<PMKey>(table, "PMKey");

    // A one-column key in compact form stands on its column's line.
    QHash<QString, QString> inlineKeys;
    QStringList constraints;
    for (PMKey* key : keys) {
        QStringList const keyColumnNames = childColumns(key);
        if (keyColumnNames.isEmpty())
            continue;
        // Ends in a blank so that it can be put straight before the key's text. The compact forms
        // below do not use it, so a key's name is not written there.
        QString const constraintName =
            key->getName().trimmed().isEmpty() ? QString()
                                               : QStringLiteral("CONSTRAINT ") + name(model, key->getName().trimmed()) +
                                                     QLatin1Char(' ');
        // Primary is asked first: a key that is both primary and unique is written as PRIMARY KEY.
        if (key->getPrimary() || key->getUnique()) {
            bool const compact = keyColumnNames.size() == 1 &&
                                 (options & (key->getPrimary() ? PMFlags::CreateCompactPrimaryKeys
                                                               : PMFlags::CreateCompactUniqueKeys));
            QString const word = key->getPrimary() ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE");
            if (compact) {
                // Keys on the same column share one entry, joined by blanks: a primary key that is
                // also a foreign key gives PRIMARY KEY REFERENCES p(id).
                QString& entry = inlineKeys[keyColumnNames.first()];
                entry += (entry.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            } else
                constraints << QStringLiteral("    ") + constraintName + word + QStringLiteral(" (") +
                                   keyColumns(model, key, false) + QLatin1Char(')');
        } else if (key->getForeign() && (dialect.foreignKeysInside || !(options & PMFlags::CreateForeignKeysOutside))) {
            // A dialect that needs foreign keys inside the statement overrides the option to put
            // them outside. A key with no parent table object is left out.
            if (!key->getParentTableObject())
                continue;
            if (keyColumnNames.size() == 1 && (options & PMFlags::CreateCompactForeignKeys)) {
                QString clause = foreignKeyClause(key, true);
                // On a column's line the column is already known, so FOREIGN KEY (a) is cut off
                // and the clause starts at REFERENCES.
                clause = clause.mid(clause.indexOf(QStringLiteral("REFERENCES ")));
                QString& entry = inlineKeys[keyColumnNames.first()];
                entry += (entry.isEmpty() ? QString() : QStringLiteral(" ")) + clause;
            } else {
                constraints << QStringLiteral("    ") + constraintName + foreignKeyClause(key, true);
            }
        }
    }
    QString const tableCheck = checkClause(model, table->getServerCheckName(), table->getServerCheck());
    if (!tableCheck.isEmpty())
        constraints << QStringLiteral("    ") + tableCheck;

    QString sequences;
    QStringList lines;
    for (PMColumn* column : columns) {
        // Found by the column's unquoted name, which must equal the name in the key's pair; a
        // column without such a key gets an empty text.
        lines << columnLine(model, column, dialect, inlineKeys.value(column->getName()));
        if (dialect.sequenceDefaults) {
            QString const sequence = nextvalSequence(column->getDefault());
            // The name is used as the default spells it. IF NOT EXISTS lets two columns call the
            // same sequence without the second statement failing.
            if (!sequence.isEmpty())
                sequences += QStringLiteral("CREATE SEQUENCE IF NOT EXISTS ") + sequence + QStringLiteral(";\n\n");
        }
    }
    // Constraints follow the columns in one list, so the join below puts commas only between
    // entries.
    lines << constraints;

    // Sequences come first, so that they exist when the table's defaults refer to them.
    QString text = sequences + QStringLiteral("CREATE TABLE ") + objectName(model, table->getName()) + QStringLiteral(" (\n") +
                   lines.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
    if (dialect.inherits) {
        if (auto* derived = qobject_cast<PMTableDerived*>(table)) {
            QStringList parents;
            for (QString const& parent : derived->getInheritedTableNames())
                parents << objectName(model, parent);
            // A derived table without named bases gets no INHERITS, whose list must not be empty.
            if (!parents.isEmpty())
                text += QStringLiteral("\nINHERITS (") + parents.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
    }
    text += QStringLiteral(";\n\n");
    // Indexes are statements of their own and need the finished table, hence their place after the
    // semicolon.
    for (PMIndex* index : children<PMIndex>(table, "PMIndex"))
        text += createIndex(index);
    return text;
}

QString dropTable(PMTableBase* table, Dialect const& dialect)
{
    return QStringLiteral("DROP TABLE IF EXISTS ") + objectName(table->getModel(), table->getName()) +
           (dialect.dropCascade ? QStringLiteral(" CASCADE;\n") : QStringLiteral(";\n"));
}

QString createIndex(PMIndex* index)
{
    // The index of a primary or unique key comes with the key's constraint.
    if (index->isUsedByPMKey())
        return QString();
    PMTableBase* table = index->getTable();
    if (!table)
        return QString();
    PMModel* model = index->getModel();
    QStringList columns;
    for (PMIndexColumn* column : children<PMIndexColumn>(index, "PMIndexColumn")) {
        if (column->getName().trimmed().isEmpty())
            continue;
        QString entry = name(model, column->getName());
        // Nothing but ASC or DESC, in either case, is let through; other texts leave the order to
        // the database.
        QString const order = column->getOrder().trimmed().toUpper();
        if (order == QLatin1String("ASC") || order == QLatin1String("DESC"))
            entry += QLatin1Char(' ') + order;
        columns << entry;
    }
    // Columns without a name were passed over, so the list can be empty, and then there is no
    // statement to write.
    if (columns.isEmpty())
        return QString();
    // The index is named without its schema; the table after ON is qualified.
    return QStringLiteral("CREATE ") + (index->getUnique() ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + localName(model, index->getName()) + QStringLiteral(" ON ") +
           objectName(model, table->getName()) + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(");\n\n");
}

QString tableComments(PMTableBase* table)
{
    PMModel* model = table->getModel();
    if (!model || !model->getScriptCreateComments())
        return QString();
    // Always quotes, where literal leaves numbers bare: a description of 42 must become '42', as a
    // comment has to be a string.
    auto quotedText = [](QString const& text) {
        QString escaped = text;
        escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + escaped + QLatin1Char('\'');
    };
    QString const tableName = objectName(model, table->getName());
    QString text;
    // The text comes from the description, not from getComment; blank descriptions give no
    // statement.
    if (!table->getDescription().trimmed().isEmpty())
        text += QStringLiteral("COMMENT ON TABLE ") + tableName + QStringLiteral(" IS ") +
                quotedText(table->getDescription().trimmed()) + QStringLiteral(";\n\n");
    for (PMColumn* column : children<PMColumn>(table, "PMColumn"))
        if (!column->getDescription().trimmed().isEmpty())
            text += QStringLiteral("COMMENT ON COLUMN ") + tableName + QLatin1Char('.') +
                    name(model, column->getName()) + QStringLiteral(" IS ") +
                    quotedText(column->getDescription().trimmed()) + QStringLiteral(";\n\n");
    return text;
}

QString literal(QString const& value)
{
    // Text already in quotes is kept as it is. The size test stops a lone quote from passing as
    // both ends; it is escaped to '''' below.
    if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')) && value.size() >= 2)
        return value;
    bool number = false;
    value.toDouble(&number);
    // Numbers stay bare, so 12.5 is unchanged while new becomes 'new' and it's becomes 'it''s'.
    if (number)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString statement(QString const& definition)
{
    QString text = definition.trimmed();
    if (text.isEmpty())
        return QString();
    // A definition that brings its own semicolon does not get a second one. A blank definition
    // gives an empty text, so no stray semicolon reaches the script.
    if (!text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    return text + QStringLiteral("\n\n");
}

} // namespace SQLText
