/*
 * Adapts the general model to PostgreSQL: its data types, supported features, default keywords and
 * schema, rule for quoting names, and its own kinds of model objects. The creating methods follow
 * one path: a new object is built with this model, put under its folder by doListUnder and
 * returned. The name queries read the system catalogues over ODBC and share the userSchema
 * condition, so objects of the system schemas stay out of the lists. Foreign key options are read
 * for one key at a time, and pkeyOptionsRead carries the last key asked for from one call to the
 * next.
 */
#include "PostgreSQLModel.h"

#include "PMDataType.h"
#include "PMKey.h"
#include "PostgreSQLObjects.h"
#include "QTODBCStatement.h"
#include "SQLCatalogue.h"
#include "SQLText.h"

namespace {

// The null pointer at the end marks where the list stops, since getDefaultKeywords returns the
// bare array without a length. New words must go in front of it.
char const* defaultKeywords[] = {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "LOCALTIME",
                                 "LOCALTIMESTAMP", "NULL", "TRUE", "FALSE", "now()", nullptr};

struct DataTypeRow {
    char const* name;
    char const* alias; // null when the type has one name
    // Letters in parentheses stand for the type's arguments, as p and s do in "numeric(p,s)"; a
    // type without parentheses here takes none.
    char const* syntax;
    char const* description;
};

// The constructor appends the rows in this order, so moving a row also moves the type in the
// model's list. The texts are read as Latin-1, so other characters would come out wrong.
DataTypeRow const dataTypes[] = {
    {"smallint", "int2", "smallint", "Signed 2-byte integer"},
    {"integer", "int4", "integer", "Signed 4-byte integer"},
    {"bigint", "int8", "bigint", "Signed 8-byte integer"},
    {"serial", "serial4", "serial", "4-byte integer filled from its own sequence"},
    {"bigserial", "serial8", "bigserial", "8-byte integer filled from its own sequence"},
    {"numeric", "decimal", "numeric(p,s)", "Exact number with precision p and scale s"},
    {"real", "float4", "real", "4-byte floating point number"},
    {"double precision", "float8", "double precision", "8-byte floating point number"},
    {"money", nullptr, "money", "Currency amount"},
    {"character varying", "varchar", "character varying(n)", "Character string of up to n characters"},
    {"character", "char", "character(n)", "Character string of exactly n characters, blank padded"},
    {"text", nullptr, "text", "Character string of any length"},
    {"bytea", nullptr, "bytea", "Binary string"},
    {"boolean", "bool", "boolean", "Truth value"},
    {"date", nullptr, "date", "Calendar date"},
    {"time", "time without time zone", "time(p)", "Time of day with p fractional digits of seconds"},
    {"timetz", "time with time zone", "timetz(p)", "Time of day with time zone"},
    {"timestamp", "timestamp without time zone", "timestamp(p)",
     "Date and time with p fractional digits of seconds"},
    {"timestamptz", "timestamp with time zone", "timestamptz(p)", "Date and time with time zone"},
    {"interval", nullptr, "interval(p)", "Time span with p fractional digits of seconds"},
    {"uuid", nullptr, "uuid", "Universally unique identifier"},
    {"json", nullptr, "json", "JSON text, checked and kept as given"},
    {"jsonb", nullptr, "jsonb", "JSON in a decomposed binary form"},
    {"xml", nullptr, "xml", "XML document or fragment"},
    {"inet", nullptr, "inet", "IPv4 or IPv6 host address"},
    {"cidr", nullptr, "cidr", "IPv4 or IPv6 network address"},
    {"bit", nullptr, "bit(n)", "Bit string of exactly n bits"},
    {"bit varying", "varbit", "bit varying(n)", "Bit string of up to n bits"},
};

// The schemas of the system; everything else is the user's.
QLatin1String const userSchema("n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_toast%' "
                               "AND n.nspname NOT LIKE 'pg\\_temp\\_%'");

// Not a member of an extension (their objects come with CREATE EXTENSION).
QString notInExtension(char const* catalogue, char const* object)
{
    // The catalogue name lands inside an SQL string, while object is an expression over an alias
    // of the surrounding query: "pg_proc" and "p.oid" give classid =
    // 'pg_catalog.pg_proc'::regclass AND objid = p.oid. The class must be compared too, because an
    // OID is unique only within its own catalogue. The alias d is taken here, so a query that uses
    // this condition must not pass an object named through its own d.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.%1'::regclass "
                          "AND d.objid = %2 AND d.deptype = 'e')")
        .arg(QLatin1String(catalogue), QLatin1String(object));
}

// pg_constraint's one-letter referential actions as the key's options name them.
QString actionName(QString const& code)
{
    if (code == QLatin1String("c"))
        return QStringLiteral("CASCADE");
    if (code == QLatin1String("n"))
        return QStringLiteral("SET NULL");
    if (code == QLatin1String("d"))
        return QStringLiteral("SET DEFAULT");
    if (code == QLatin1String("r"))
        return QStringLiteral("RESTRICT");
    // 'a', no action: the default, written as nothing.
    return QString();
}

} // namespace

PostgreSQLModel::PostgreSQLModel(MVCContainer* container) : PMModel(container)
{
    setFeatures(PMFlags::FeatureViews | PMFlags::FeatureProcedures | PMFlags::FeatureFunctions |
                PMFlags::FeatureTriggers | PMFlags::FeatureSequences | PMFlags::FeatureDomains |
                PMFlags::FeatureInheritance | PMFlags::FeatureReferences | PMFlags::FeatureComments);
    for (DataTypeRow const& row : dataTypes) {
        auto* type = new PMDataType;
        type->names << QString::fromLatin1(row.name);
        // For "integer" the names become "integer" and "int4" and hasTwoNames is set; "money" has
        // a null alias, so it gets one name and the flag is left as PMDataType sets it.
        if (row.alias) {
            type->names << QString::fromLatin1(row.alias);
            type->hasTwoNames = true;
        }
        type->syntax = QString::fromLatin1(row.syntax);
        type->description = QString::fromLatin1(row.description);
        getDataTypeList().append(type);
    }
}

PostgreSQLModel::~PostgreSQLModel() = default;

QString PostgreSQLModel::getDatabaseType()
{
    return QStringLiteral("PostgreSQL");
}

char const** PostgreSQLModel::getDefaultKeywords()
{
    return defaultKeywords;
}

QString PostgreSQLModel::getDefaultSchema() const
{
    return QStringLiteral("public");
}

QString PostgreSQLModel::getQuotedIdentifier(QString const& name) const
{
    // PostgreSQL folds unquoted names to lower case, so "orders" can stay as it is, but "Orders"
    // must go through the base class's quoting or it would refer to a different name.
    return SQLText::isPlainIdentifier(name, true) ? name : PMModel::getQuotedIdentifier(name);
}

PMTableNormal* PostgreSQLModel::getNewTable(QPoint const& point)
{
    return doListUnder(new PostgreSQLTable(point, this), getFolderTables());
}

PMTableDerived* PostgreSQLModel::getNewTableDerived(QPoint const& point)
{
    // Derived tables share the folder of the normal tables; only the class of the new object
    // differs.
    return doListUnder(new PostgreSQLTableDerived(point, this), getFolderTables());
}

PMReference* PostgreSQLModel::getNewReference(QPoint const& point)
{
    return doListUnder(new PostgreSQLReference(point, this), getFolderReferences());
}

PMView* PostgreSQLModel::getNewView(QPoint const& point)
{
    return doListUnder(new PostgreSQLView(point, this), getFolderViews());
}

PMDomain* PostgreSQLModel::getNewDomain()
{
    return doListUnder(new PostgreSQLDomain(this), getFolderDomains());
}

PMTrigger* PostgreSQLModel::getNewTrigger()
{
    return doListUnder(new PostgreSQLTrigger(this), getFolderTriggers());
}

PMProcedure* PostgreSQLModel::getNewProcedure()
{
    return doListUnder(new PostgreSQLProcedure(this), getFolderProcedures());
}

PMFunction* PostgreSQLModel::getNewFunction()
{
    return doListUnder(new PostgreSQLFunction(this), getFolderFunctions());
}

PMSequence* PostgreSQLModel::getNewSequence()
{
    return doListUnder(new PostgreSQLSequence(this), getFolderSequences());
}

QStringList PostgreSQLModel::getStoredCodeNames(QTODBCConnection* connection, QString const& kind)
{
    // The kind is bound to the only "?", while the fixed conditions are joined with "+", which
    // leaves the "%" of the LIKE patterns in userSchema untouched. Overloaded routines share a
    // schema and name and so give one row each; ordering by p.oid last keeps those rows in a fixed
    // order.
    return SQLCatalogue::getNames(
        connection,
        QStringLiteral("SELECT n.nspname, p.proname FROM pg_catalog.pg_proc p "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace WHERE p.prokind = ? AND ") +
            userSchema + QStringLiteral(" AND ") + notInExtension("pg_proc", "p.oid") +
            QStringLiteral(" ORDER BY n.nspname, p.proname, p.oid"),
        {kind}, 2);
}

QStringList PostgreSQLModel::getProcedureNames(QTODBCConnection* connection)
{
    return getStoredCodeNames(connection, QStringLiteral("p"));
}

QStringList PostgreSQLModel::getFunctionNames(QTODBCConnection* connection)
{
    // Aggregates and window functions have prokind values of their own, 'a' and 'w', so they do
    // not appear among the functions.
    return getStoredCodeNames(connection, QStringLiteral("f"));
}

// pg_class also holds tables, views and indexes, so relkind 'S' picks out the sequences. The
// sequence of a serial column depends on its column with 'a' rather than 'i' and therefore stays
// in the list.
QStringList PostgreSQLModel::getSequenceNames(QTODBCConnection* connection)
{
    // An identity column's sequence (dependency 'i') comes with its column.
    return SQLCatalogue::getNames(
        connection,
        QStringLiteral("SELECT n.nspname, c.relname FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = ? AND ") +
            userSchema + QStringLiteral(" AND ") + notInExtension("pg_class", "c.oid") +
            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend i WHERE i.classid = "
                           "'pg_catalog.pg_class'::regclass AND i.objid = c.oid AND i.deptype = 'i') "
                           "ORDER BY n.nspname, c.relname"),
        {QStringLiteral("S")}, 2);
}

QStringList PostgreSQLModel::getTriggerNames(QTODBCConnection* connection)
{
    // The tgisinternal test leaves out the triggers that PostgreSQL creates itself to enforce
    // constraints such as foreign keys. A trigger has no schema of its own, so its table's is
    // used. Trigger names are unique only per table, so two tables of one schema can give the same
    // pair twice; t.oid then settles the order.
    return SQLCatalogue::getNames(
        connection,
        QStringLiteral("SELECT n.nspname, t.tgname FROM pg_catalog.pg_trigger t "
                       "JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE NOT t.tgisinternal AND ") +
            userSchema + QStringLiteral(" ORDER BY n.nspname, t.tgname, t.oid"),
        {}, 2);
}

// Returns true only when the options were read from the catalogue and set on the reference's key.
// In every other case the key's options are left as they were.
bool PostgreSQLModel::doLoadReferencesOptions(QTODBCConnection* connection, PMReference* reference,
                                              QString& schema, QString& table, QString&, QString&)
{
    PMKey* key = reference ? reference->getKey() : nullptr;
    if (!key || !connection || key == pkeyOptionsRead)
        return false;
    // Noted before the query runs, so a repeated call for the same key returns false at once, even
    // if the first attempt failed. Only the latest key is kept: after keys A and B, a call for A
    // queries again.
    pkeyOptionsRead = key;
    QTODBCStatement statement(connection);
    // conrelid is the table that holds the foreign key, so table must name the child, not the
    // parent. The table is part of the condition because constraint names are unique per table and
    // not per schema.
    short code = statement.doPrepare(QStringLiteral(
        "SELECT k.confdeltype, k.confupdtype, k.condeferrable, k.condeferred FROM pg_catalog.pg_constraint k "
        "JOIN pg_catalog.pg_class c ON c.oid = k.conrelid "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE k.contype = 'f' AND n.nspname = ? AND c.relname = ? AND k.conname = ?"));
    if (QTODBCStatement::isSuccess(code)) {
        // The bindings follow the order of the "?" marks: schema, table, constraint name. An empty
        // schema is looked up as "public", since the comparison with nspname would match nothing
        // otherwise.
        statement.doBindText(1, schema.isEmpty() ? getDefaultSchema() : schema);
        statement.doBindText(2, table);
        statement.doBindText(3, key->getName());
        code = statement.doExecute();
    }
    // A failed prepare skips the binding and leaves its code in place, so this one test covers
    // prepare and execute. The fetch is tried only after both have succeeded.
    if (!QTODBCStatement::isSuccess(code) || !QTODBCStatement::isSuccess(statement.doFetch()))
        return false;
    // psqlODBC reads a boolean as "1" or "0".
    auto isTrue = [](QString const& text) {
        // Any other text, an empty one included, counts as false.
        return text == QLatin1String("1") || text == QLatin1String("t") || text == QLatin1String("true");
    };
    // Column numbers follow the SELECT list, with the delete action before the update action. A
    // key with 'c' and 'a' gets "CASCADE" on delete and an empty text on update.
    key->setOnDelete(actionName(statement.getText(1)));
    key->setOnUpdate(actionName(statement.getText(2)));
    key->setDeferrable(isTrue(statement.getText(3)));
    key->setDeferred(isTrue(statement.getText(4)));
    return true;
}
