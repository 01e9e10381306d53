/*
 * Loads PostgreSQL objects from the server's catalogue and writes their CREATE and DROP
 * statements. While a table loads its columns, the declared types are read first into a hash on
 * the table, and the type hook prefers them to what the driver reports. Views, procedures,
 * functions and triggers keep the server's definition text, from which their create text is made.
 * Tables, columns, domains, sequences and foreign keys are written from the model's fields
 * instead. An empty create or drop text means that there is nothing to write for that object.
 */
#include "PostgreSQLObjects.h"

#include "MVCContainer.h"
#include "PMStoredCode.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMModel.h"
#include "QTODBCStatement.h"
#include "SQLCatalogue.h"
#include "SQLText.h"

#include <QHash>

namespace {

// Columns and both kinds of table are written with these same switches, so a new switch set here
// reaches all three. The lambda runs once during static initialisation and the result is const
// from then on.
SQLText::Dialect const dialect = [] {
    SQLText::Dialect d;
    d.domainTypes = true;
    d.arrays = true;
    d.dropCascade = true;
    d.inherits = true;
    d.sequenceDefaults = true;
    return d;
}();

// Shared by both table classes, whose library bases differ. The columns folder must exist before
// this is called, because the new column takes over the folder's list item.
PMColumn* newColumn(PMTableBase* table)
{
    auto* column = new PostgreSQLColumn(table);
    column->setListViewItem(table->getFolderColumns()->getListViewItem());
    return column;
}

PMIndex* newIndex(PMTableBase* table)
{
    auto* index = new PMIndex(table);
    index->setListViewItem(table->getFolderIndexs()->getListViewItem());
    return index;
}

// Makes a PostgreSQLKey where newIndex is content with the library's PMIndex: the subclass is what
// switches on the match, action and deferral options.
PMKey* newKey(PMTableBase* table)
{
    auto* key = new PostgreSQLKey(table);
    key->setListViewItem(table->getFolderKeys()->getListViewItem());
    return key;
}

QString quoted(PMModel* model, QString const& name)
{
    return SQLText::name(model, name);
}

// The kind is copied in unquoted, so it has to be an SQL keyword such as VIEW. IF EXISTS lets a
// drop script run where the object was never made, and CASCADE makes the server drop dependent
// objects too instead of refusing.
QString drop(char const* kind, PMModel* model, QString const& name, bool cascade)
{
    return QStringLiteral("DROP ") + QLatin1String(kind) + QStringLiteral(" IF EXISTS ") + SQLText::objectName(model, name) +
           (cascade ? QStringLiteral(" CASCADE;\n") : QStringLiteral(";\n"));
}

// The word after the first whole word ON of a trigger definition.
QString triggerTable(QString const& definition)
{
    // Line breaks and runs of blanks become single spaces first, so the layout of the definition
    // does not matter. CREATE TRIGGER t AFTER INSERT ON s.items FOR EACH ROW yields s.items.
    QStringList const words = definition.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (words.at(i).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0)
            return words.at(i + 1);
    // Reached when there is no ON, or when ON is the last word, which the i + 1 bound leaves out.
    // The trigger's getSQLDrop takes the empty result as a sign to write nothing.
    return QString();
}

// psqlODBC's type names that are not names of the grammar.
QString grammarName(QString const& typeName)
{
    // Built once, on the first call. The lookup is case-sensitive, and a name without an entry,
    // such as text or _int4, comes back unchanged.
    static QHash<QString, QString> const names = {
        {QStringLiteral("bpchar"), QStringLiteral("character")},
        {QStringLiteral("int2"), QStringLiteral("smallint")},
        {QStringLiteral("int4"), QStringLiteral("integer")},
        {QStringLiteral("int8"), QStringLiteral("bigint")},
        {QStringLiteral("float4"), QStringLiteral("real")},
        {QStringLiteral("float8"), QStringLiteral("double precision")},
        {QStringLiteral("bool"), QStringLiteral("boolean")},
        {QStringLiteral("varchar"), QStringLiteral("character varying")},
        {QStringLiteral("varbit"), QStringLiteral("bit varying")},
    };
    return names.value(typeName, typeName);
}

// Decides a column's type from the declared text when the hash has the column, and otherwise from
// the driver's name, size and digits.
void setCatalogueType(PMTableBase* table, PMColumn* column, QString const& typeName, QString const& size,
                      QString const& digits, QHash<QString, QString> const& declared)
{
    // The server's own text when it was read: exact where the driver's
    // sizes are defaults (numeric without precision reads as 28 and 6,
    // varchar without length as 255).
    auto const found = declared.constFind(column->getName());
    // The column needs its name before this point, as that is the key. A miss is an ordinary case:
    // array columns are never entered, and the hash is empty when the declared types could not be
    // read.
    if (found != declared.constEnd()) {
        PostgreSQLTable::setDeclaredDataType(column, found.value());
        return;
    }
    // An array type ("_int4") stays as named: the server takes that name.
    QString const name = grammarName(typeName.trimmed());
    // Sizes are passed on just for the types tested below, because the driver reports one for
    // other types too. An int4 of size 10 becomes plain integer, while a varchar of size 40
    // becomes character varying with the argument 40.
    QStringList arguments;
    if (name == QLatin1String("character") || name == QLatin1String("character varying") ||
        name == QLatin1String("bit") || name == QLatin1String("bit varying")) {
        if (!size.isEmpty())
            arguments << size;
    } else if (name == QLatin1String("numeric")) {
        // A scale is written whenever there is a precision: size 10 with empty digits gives 10 and
        // 0, which is also what PostgreSQL takes numeric(10) to mean. With no size both are left
        // out.
        if (!size.isEmpty())
            arguments << size << (digits.isEmpty() ? QStringLiteral("0") : digits);
    } else if (name == QLatin1String("timestamp") || name == QLatin1String("timestamptz") ||
               name == QLatin1String("time") || name == QLatin1String("timetz")) {
        // 6 digits of seconds is the default precision.
        if (!digits.isEmpty() && digits != QLatin1String("6"))
            arguments << digits;
    }
    SQLCatalogue::setColumnType(table->getModel(), column, name, arguments);
}

// The definition of the stored code or trigger of that schema and name
// (the first, by object id, when several share it).
bool loadDefinition(PMStoredCode* code, QTODBCConnection* connection, QString const& name, QString const& sql,
                    QString const& defaultSchema)
{
    // The catalogue part of the name is not asked for. A name without a schema leaves this string
    // empty, and the default schema is bound in its place.
    QString schema;
    QString object;
    QTODBCStatement::getParsedFilter(QTODBCFilter(name), nullptr, &schema, &object);
    bool found = false;
    // The values are bound as schema, then object, so each query passed in must have its two
    // placeholders in that order.
    QString const definition = SQLCatalogue::getText(
        connection, sql, {schema.isEmpty() ? defaultSchema : schema, object}, &found);
    // The found flag decides, not the text. A miss returns before setDef, so the object keeps the
    // definition it had.
    if (!found)
        return false;
    code->setDef(definition.trimmed());
    return true;
}

// The %1 is filled by the caller through arg with a fixed kind letter, while the two question
// marks stay for binding. The kind test also matters to the server, since pg_get_functiondef
// raises an error when given an aggregate.
QString functionDefinitionQuery()
{
    return QStringLiteral("SELECT pg_catalog.pg_get_functiondef(p.oid) FROM pg_catalog.pg_proc p "
                          "JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                          "WHERE n.nspname = ? AND p.proname = ? AND p.prokind = '%1' ORDER BY p.oid");
}

} // namespace

// A failure gives an empty hash and no error, so the column load carries on with the driver's type
// names.
QHash<QString, QString> PostgreSQLTable::getDeclaredTypes(QTODBCConnection* connection, QString const& schema,
                                                         QString const& table, QString const& defaultSchema)
{
    QHash<QString, QString> types;
    QTODBCStatement statement(connection);
    // Positive attnum values leave out system columns such as ctid. A dropped column keeps its row
    // in pg_attribute, so it has to be excluded by its flag.
    short code = statement.doPrepare(QStringLiteral(
        "SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a "
        "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = ? AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped"));
    // Binding and executing need a prepared statement. The variable code then holds the result of
    // the last step tried, so the one test below covers a failure of either.
    if (QTODBCStatement::isSuccess(code)) {
        statement.doBindText(1, schema.isEmpty() ? defaultSchema : schema);
        statement.doBindText(2, table);
        code = statement.doExecute();
    }
    if (!QTODBCStatement::isSuccess(code))
        return types;
    while (QTODBCStatement::isSuccess(statement.doFetch())) {
        QString const type = statement.getText(2);
        // format_type writes an array as integer[], hence the test on the closing bracket.
        if (!type.isEmpty() && !type.endsWith(QLatin1Char(']')))
            types.insert(statement.getText(1), type);
    }
    return types;
}

// Works from the column and the text alone, so it can be called without a table load and without
// the hash. The result goes through the same setColumnType call as the driver's names.
void PostgreSQLTable::setDeclaredDataType(PMColumn* column, QString const& declared)
{
    QStringList arguments;
    QString const name = SQLCatalogue::splitDeclaredType(declared, &arguments);
    SQLCatalogue::setColumnType(column->getModel(), column, name, arguments);
}

namespace {

// The server's declared types for the type hook while Base reads the columns.
template <typename Base>
bool loadColumnsWithDeclaredTypes(Base* table, QHash<QString, QString>& types, QTODBCConnection* connection,
                                  QString const& catalogue, QString const& schema, QString const& name)
{
    // Without a model the default schema is an empty string, and a table given without a schema
    // then matches nothing in the catalogue query.
    PMModel* model = table->getModel();
    // Has to come before the base's reading, because the type hook looks into this hash while that
    // reading runs.
    types = PostgreSQLTable::getDeclaredTypes(connection, schema, name, model ? model->getDefaultSchema() : QString());
    // The Base:: qualifier turns off virtual dispatch. A plain call would land in the override
    // that called this function and recurse without end.
    bool const loaded = table->Base::doLoadColumns(connection, catalogue, schema, name);
    // Cleared whether or not the load succeeded, so that types of this table cannot be applied to
    // a column set later.
    types.clear();
    return loaded;
}

} // namespace

PostgreSQLColumn::PostgreSQLColumn(PMTableBase* table) : PMColumn(table) {}
PostgreSQLColumn::~PostgreSQLColumn() = default;
// The flag is ignored here and in the other create and drop methods below.
QString PostgreSQLColumn::getSQLCreate(bool) { return SQLText::columnDefinition(this, dialect); }

PostgreSQLTable::PostgreSQLTable(QPoint const& point, PMModel* model) : PMTableNormal(point, model, nullptr) {}
PostgreSQLTable::~PostgreSQLTable() = default;
PMColumn* PostgreSQLTable::getNewColumn() { return newColumn(this); }
PMIndex* PostgreSQLTable::getNewIndex() { return newIndex(this); }
PMKey* PostgreSQLTable::getNewKey() { return newKey(this); }
// Outside doLoadColumns the hash is empty, so a call made then goes by the driver's name and
// sizes.
void PostgreSQLTable::setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                                       QString const& digits)
{
    setCatalogueType(this, column, typeName, size, digits, hashDeclaredTypes);
}
bool PostgreSQLTable::doLoadColumns(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                                    QString const& table)
{
    return loadColumnsWithDeclaredTypes<PMTableNormal>(this, hashDeclaredTypes, connection, catalogue, schema, table);
}
bool PostgreSQLTable::doLoadPrimaryKeys(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                                        QString const& table)
{
    // The base reads the primary key first. If that fails, the UNIQUE constraints are not queried.
    if (!PMTableNormal::doLoadPrimaryKeys(connection, catalogue, schema, table))
        return false;
    QList<QStringList> rows;
    // The conkey array holds column numbers in the order of the constraint. WITH ORDINALITY keeps
    // that position, and the sort puts the columns of one constraint in adjacent rows. UNIQUE (b,
    // a) named u gives the rows u, b and u, a, even if a comes first in the table.
    bool const read = SQLCatalogue::getRows(
        connection,
        QStringLiteral("SELECT k.conname, a.attname FROM pg_catalog.pg_constraint k "
                       "JOIN pg_catalog.pg_class c ON c.oid = k.conrelid "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, position) "
                       "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum = u.attnum "
                       "WHERE n.nspname = ? AND c.relname = ? AND k.contype = 'u' ORDER BY k.conname, u.position"),
        {schema.isEmpty() && getModel() ? getModel()->getDefaultSchema() : schema, table}, &rows);
    // Runs whatever the query's outcome was. The return value alone tells the caller whether the
    // constraints could be read.
    SQLCatalogue::doLoadUniqueKeys(this, rows);
    return read;
}

QString PostgreSQLTable::getSQLCreate(bool)
{
    // The comments follow the table because COMMENT ON fails for a table that does not exist yet.
    return SQLText::createTable(this, dialect) + SQLText::tableComments(this);
}
QString PostgreSQLTable::getSQLDrop(bool) { return SQLText::dropTable(this, dialect); }

PostgreSQLTableDerived::PostgreSQLTableDerived(QPoint const& point, PMModel* model)
    : PMTableDerived(point, model, nullptr)
{
}
PostgreSQLTableDerived::~PostgreSQLTableDerived() = default;
PMColumn* PostgreSQLTableDerived::getNewColumn() { return newColumn(this); }
PMIndex* PostgreSQLTableDerived::getNewIndex() { return newIndex(this); }
PMKey* PostgreSQLTableDerived::getNewKey() { return newKey(this); }
void PostgreSQLTableDerived::setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                                       QString const& digits)
{
    setCatalogueType(this, column, typeName, size, digits, hashDeclaredTypes);
}
// Follows the same steps as PostgreSQLTable, with PMTableDerived as the base whose reading is run
// and with this object's own hash.
bool PostgreSQLTableDerived::doLoadColumns(QTODBCConnection* connection, QString const& catalogue,
                                           QString const& schema, QString const& table)
{
    return loadColumnsWithDeclaredTypes<PMTableDerived>(this, hashDeclaredTypes, connection, catalogue, schema, table);
}
QString PostgreSQLTableDerived::getSQLCreate(bool)
{
    return SQLText::createTable(this, dialect) + SQLText::tableComments(this);
}
QString PostgreSQLTableDerived::getSQLDrop(bool) { return SQLText::dropTable(this, dialect); }

PostgreSQLKey::PostgreSQLKey(PMTableBase* table) : PMKey(table) {}
PostgreSQLKey::~PostgreSQLKey() = default;

PostgreSQLReference::PostgreSQLReference(QPoint const& point, PMModel* model) : PMReference(point, model, nullptr) {}
PostgreSQLReference::~PostgreSQLReference() = default;

QString PostgreSQLReference::getSQLCreate(bool)
{
    PMKey* key = getKey();
    PMModel* model = getModel();
    // Writing the constraint here is tied to CreateForeignKeysOutside, and getSQLDrop has the same
    // test. The two must stay alike, or a script would drop constraints that it does not add, or
    // the reverse.
    if (!key || !key->getForeign() || !model || !(model->getCreateOption() & PMFlags::CreateForeignKeysOutside))
        return QString();
    PMTableBase* child = key->getChildTableObject();
    // A reference still without a child, a parent or column pairs cannot form a valid constraint,
    // so it yields no text.
    if (!child || !key->getParentTableObject() || key->getRefExpressionColumns().isEmpty())
        return QString();
    // ONLY keeps the change to the named table and off its descendants. The table may carry a
    // schema and goes through objectName; a constraint name is a single identifier and is quoted
    // as one.
    return QStringLiteral("ALTER TABLE ONLY ") + SQLText::objectName(model, child->getName()) + QStringLiteral("\n    ADD CONSTRAINT ") +
           quoted(model, key->getName()) + QLatin1Char(' ') + SQLText::foreignKeyClause(key, true) +
           QStringLiteral(";\n\n");
}

QString PostgreSQLReference::getSQLDrop(bool)
{
    PMKey* key = getKey();
    PMModel* model = getModel();
    if (!key || !key->getForeign() || !model || !(model->getCreateOption() & PMFlags::CreateForeignKeysOutside))
        return QString();
    // Fewer checks than for creation: a drop names just the child table and the constraint, so
    // neither the parent nor the column pairs matter.
    PMTableBase* child = key->getChildTableObject();
    if (!child)
        return QString();
    // The first IF EXISTS covers a missing table and the second a missing constraint, so the
    // statement also passes on an empty database.
    return QStringLiteral("ALTER TABLE IF EXISTS ONLY ") + SQLText::objectName(model, child->getName()) +
           QStringLiteral(" DROP CONSTRAINT IF EXISTS ") + quoted(model, key->getName()) + QStringLiteral(";\n");
}

PostgreSQLView::PostgreSQLView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}
PostgreSQLView::~PostgreSQLView() = default;

bool PostgreSQLView::doLoad(QTODBCConnection* connection, QString const& name)
{
    // The base loads first, and the definition is fetched only if that succeeds. A false result
    // can therefore come after the base part is already loaded.
    if (!PMView::doLoad(connection, name))
        return false;
    return doLoadDefinition(connection, name);
}

bool PostgreSQLView::doLoadDefinition(QTODBCConnection* connection, QString const& name)
{
    QString schema;
    QString view;
    QTODBCStatement::getParsedFilter(QTODBCFilter(name), nullptr, &schema, &view);
    bool found = false;
    // The relkind test admits ordinary views alone, so a table or materialized view of that name
    // counts as not found. The second argument of pg_get_viewdef asks for the indented form.
    QString definition = SQLCatalogue::getText(
        connection,
        QStringLiteral("SELECT pg_catalog.pg_get_viewdef(c.oid, true) FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = ? AND c.relname = ? AND c.relkind = 'v'"),
        {schema.isEmpty() ? getModel()->getDefaultSchema() : schema, view}, &found);
    if (!found)
        return false;
    // pg_get_viewdef ends its text with a semicolon. It is removed so that the stored definition
    // is a bare query, to which getSQLCreate can add its heading. Trimming comes first, as the
    // semicolon must be the last character for the test to see it.
    definition = definition.trimmed();
    if (definition.endsWith(QLatin1Char(';')))
        definition.chop(1);
    setDef(definition);
    return true;
}

QString PostgreSQLView::getSQLCreate(bool)
{
    QString const definition = getDef().trimmed();
    if (definition.isEmpty())
        return QString();
    // A definition that already starts with CREATE, in any case, is taken as the full statement.
    // Anything else is treated as the query: SELECT 1 in a view v becomes CREATE VIEW v AS with
    // SELECT 1 on the next line.
    if (definition.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
        return SQLText::statement(definition);
    return SQLText::statement(QStringLiteral("CREATE VIEW ") + SQLText::objectName(getModel(), getName()) + QStringLiteral(" AS\n") +
                              definition);
}

QString PostgreSQLView::getSQLDrop(bool) { return drop("VIEW", getModel(), getName(), true); }

PostgreSQLDomain::PostgreSQLDomain(PMModel* model) : PMDomain(model) {}
PostgreSQLDomain::~PostgreSQLDomain() = default;

// Builds the statement clause by clause, leaving out each one whose field is blank. Without a type
// there is no statement at all, since a domain cannot be made without one.
QString PostgreSQLDomain::getSQLCreate(bool)
{
    PMModel* model = getModel();
    // The type with its arguments wins. The bare type name is used only when that text is empty.
    QString const type = getDataTypeWithArgs().isEmpty() ? getDataType().trimmed() : getDataTypeWithArgs();
    if (type.isEmpty())
        return QString();
    QString text = QStringLiteral("CREATE DOMAIN ") + SQLText::objectName(model, getName()) + QStringLiteral(" AS ") + type;
    // The default is copied as an SQL expression, so a text default must bring its own quotes.
    if (!getDefault().trimmed().isEmpty())
        text += QStringLiteral("\n    DEFAULT ") + getDefault().trimmed();
    if (isMandatory())
        text += QStringLiteral("\n    NOT NULL");
    if (!getServerCheck().trimmed().isEmpty())
        text += QStringLiteral("\n    CHECK (") + getServerCheck().trimmed() + QLatin1Char(')');
    // Listed values are turned into literals, unlike the default and the check above, and blank
    // entries are skipped. The values a, blank and b give CHECK (VALUE IN ('a', 'b')). A list of
    // blanks adds no clause, as an empty IN list would be a syntax error.
    QStringList values;
    for (QString const& value : getValues())
        if (!value.trimmed().isEmpty())
            values << SQLText::literal(value.trimmed());
    // A second CHECK beside the server check is allowed in a domain, and a value must then pass
    // both.
    if (!values.isEmpty())
        text += QStringLiteral("\n    CHECK (VALUE IN (") + values.join(QStringLiteral(", ")) + QStringLiteral("))");
    return text + QStringLiteral(";\n\n");
}

// Here CASCADE reaches into tables: the server also drops the columns that have this domain as
// their type.
QString PostgreSQLDomain::getSQLDrop(bool) { return drop("DOMAIN", getModel(), getName(), true); }

PostgreSQLSequence::PostgreSQLSequence(PMModel* model) : PMSequence(model) {}
PostgreSQLSequence::~PostgreSQLSequence() = default;

QString PostgreSQLSequence::getSQLCreate(bool)
{
    // A table whose default takes nextval of it may have made it already.
    return QStringLiteral("CREATE SEQUENCE IF NOT EXISTS ") + SQLText::objectName(getModel(), getName()) + QStringLiteral(";\n\n");
}

// With CASCADE the server removes the column defaults that depend on the sequence, while the
// columns themselves stay.
QString PostgreSQLSequence::getSQLDrop(bool) { return drop("SEQUENCE", getModel(), getName(), true); }

PostgreSQLProcedure::PostgreSQLProcedure(PMModel* model) : PMProcedure(model) {}
PostgreSQLProcedure::~PostgreSQLProcedure() = default;
// The name is set before the query, so it stays set even when no definition is found.
bool PostgreSQLProcedure::doLoad(QTODBCConnection* connection, QString const& name)
{
    setName(name);
    // The letter p selects procedures and f, used by PostgreSQLFunction, ordinary functions. A
    // function that has the requested name is thus never loaded as a procedure.
    return loadDefinition(this, connection, name, functionDefinitionQuery().arg(QLatin1Char('p')),
                          getModel() ? getModel()->getDefaultSchema() : QString());
}
// The server's text starts with CREATE OR REPLACE, so a loaded definition can be run where the
// procedure already exists.
QString PostgreSQLProcedure::getSQLCreate(bool) { return SQLText::statement(getDef()); }
QString PostgreSQLProcedure::getSQLDrop(bool) { return drop("PROCEDURE", getModel(), getName(), true); }

PostgreSQLFunction::PostgreSQLFunction(PMModel* model) : PMFunction(model) {}
PostgreSQLFunction::~PostgreSQLFunction() = default;
bool PostgreSQLFunction::doLoad(QTODBCConnection* connection, QString const& name)
{
    setName(name);
    return loadDefinition(this, connection, name, functionDefinitionQuery().arg(QLatin1Char('f')),
                          getModel() ? getModel()->getDefaultSchema() : QString());
}
QString PostgreSQLFunction::getSQLCreate(bool) { return SQLText::statement(getDef()); }
QString PostgreSQLFunction::getSQLDrop(bool) { return drop("FUNCTION", getModel(), getName(), true); }

PostgreSQLTrigger::PostgreSQLTrigger(PMModel* model) : PMTrigger(model) {}
PostgreSQLTrigger::~PostgreSQLTrigger() = default;
bool PostgreSQLTrigger::doLoad(QTODBCConnection* connection, QString const& name)
{
    setName(name);
    // A trigger has no schema of its own, so the schema of its table is compared. Internal
    // triggers, which the server makes to enforce constraints such as foreign keys, are left out.
    return loadDefinition(this, connection, name, QStringLiteral(
            "SELECT pg_catalog.pg_get_triggerdef(t.oid) FROM pg_catalog.pg_trigger t "
            "JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = ? AND t.tgname = ? AND NOT t.tgisinternal ORDER BY t.oid"),
                          getModel() ? getModel()->getDefaultSchema() : QString());
}
QString PostgreSQLTrigger::getSQLCreate(bool) { return SQLText::statement(getDef()); }

// DROP TRIGGER must name the table, and this method takes it from the definition. A trigger
// without a definition therefore has no drop text.
QString PostgreSQLTrigger::getSQLDrop(bool)
{
    QString const table = triggerTable(getDef());
    if (table.isEmpty())
        return QString();
    // The table is written as the definition has it, already quoted or not.
    return QStringLiteral("DROP TRIGGER IF EXISTS ") + SQLText::localName(getModel(), getName()) + QStringLiteral(" ON ") + table +
           QStringLiteral(";\n");
}
