/*
 * Compares the SQL text that model objects write with exact expected strings, for the SQLite and
 * PostgreSQL modules side by side. Most tests walk a table of cases: each case gets a new project,
 * helpers fill it with tables, keys and references, and the text of the object is compared
 * character by character, line breaks included. A Modules object has to live in the test before a
 * Project is made, since the project finds its module by name among the registered ones. One test
 * goes further and runs a whole script in real databases, then compares their catalogues with the
 * model.
 */
#include <gtest/gtest.h>

#include "DLine.h"
#include "PMColumn.h"
#include "PMDomain.h"
#include "PMFlags.h"
#include "PMFunction.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMProcedure.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"
#include "ScriptSupport.h"

#include <QTemporaryDir>

using namespace moduletest;

namespace {

// The names under which the modules are registered; a Project is created from one of them, and
// some tests compare against them to pick the expected text.
QString const sqlite = QStringLiteral("sqlite");
QString const postgresql = QStringLiteral("postgresql");

struct ColumnDef {
    char const* name;
    char const* type;
    // Null means that the length is never set on the column, which differs from setting an empty
    // one.
    char const* length = nullptr;
};

// Adds the columns in list order, which is also their order in the statement. An empty list gives
// a bare table for tests that need to set more than name, type and length.
PMTableNormal* addTable(PMModel* model, QString const& name, std::initializer_list<ColumnDef> columns)
{
    PMTableNormal* table = model->getNewTable(QPoint(0, 0));
    table->setName(name);
    for (ColumnDef const& def : columns) {
        PMColumn* column = table->getNewColumn();
        column->setName(QString::fromUtf8(def.name));
        column->setDataType(QString::fromLatin1(def.type));
        if (def.length)
            column->setLength(QString::fromLatin1(def.length));
    }
    return table;
}

// Adds one expression per column with just the child side filled, as primary and unique keys have
// no parent columns. The order of the list is the order in the constraint, so b, c is written as
// (b, c). The null argument stands where addReference() passes its line.
PMKey* addKey(PMTableNormal* table, QString const& name, int kind, QStringList const& columns)
{
    PMKey* key = table->getNewKey(name, kind, nullptr);
    for (QString const& column : columns)
        key->getNewRefExpression()->setChildColumn(column);
    return key;
}

// Draws a reference between two tables and gives the child a foreign key of the same name with one
// column pair. The returned line is what writes the ALTER TABLE statement when the key is placed
// outside its table.
PMReference* addReference(PMModel* model, PMTableNormal* child, PMTableNormal* parent, QString const& name,
                          QString const& childColumn, QString const& parentColumn)
{
    PMReference* line = model->getNewReference(QPoint(0, 0));
    line->setName(name);
    // The line begins at the child, which holds the key, and ends at the parent it refers to.
    line->doGlue(DLine::EndBegin, child);
    line->doGlue(DLine::EndEnd, parent);
    // Passing the line ties the key to this reference, and through the line to the parent table
    // glued above.
    PMKey* key = child->getNewKey(name, PMFlags::KeyForeign, line);
    PMRefExpression* pair = key->getNewRefExpression();
    pair->setChildColumn(childColumn);
    pair->setParentColumn(parentColumn);
    return line;
}

// The table's CREATE TABLE statement alone, without the indexes after it.
QString tableStatement(PMTableNormal* table)
{
    QString const text = table->getSQLCreate(false);
    // Cuts behind the first ";\n", keeping both characters. If there is none, indexOf() gives -1
    // and a single character is left, so the comparison fails visibly.
    return text.left(text.indexOf(QStringLiteral(";\n")) + 2);
}

} // namespace

// A name goes bare only if the database would read it back unchanged. PostgreSQL folds bare names
// to lower case, so Orders needs quotes there, while SQLite matches names without regard to case
// and leaves it bare. Reserved words, blanks, a leading digit and non-ASCII letters call for
// quotes, and a quote inside a name is doubled: a"b becomes "a""b".
TEST(StatementText, NamesAreQuotedOnlyWhenNotPlain)
{
    Modules modules;
    struct Case {
        QString module;
        char const* name;
        char const* expected;
    };
    Case const cases[] = {
        {postgresql, "orders", "orders"},
        {postgresql, "_x1", "_x1"},
        {postgresql, "Orders", "\"Orders\""},
        {postgresql, "order", "\"order\""},
        {postgresql, "line item", "\"line item\""},
        {postgresql, "a\"b", "\"a\"\"b\""},
        {postgresql, "1st", "\"1st\""},
        {postgresql, "größe", "\"größe\""},
        {sqlite, "Orders", "Orders"},
        {sqlite, "order_lines", "order_lines"},
        {sqlite, "Select", "\"Select\""},
        {sqlite, "line item", "\"line item\""},
        {sqlite, "a\"b", "\"a\"\"b\""},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        ASSERT_NE(project.model, nullptr);
        // Both strings are read as UTF-8 because one name holds letters outside ASCII; Latin-1
        // would turn each of them into two characters.
        EXPECT_EQ(project.model->getQuotedIdentifier(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
            << c.module.toStdString() << " " << c.name;
    }
}

// A type gets an argument when three things agree: the type takes it, the column has it, and the
// model's option lets it through.
TEST(StatementText, ColumnTypesTakeTheArgumentsTheColumnCreateOptionsLetThrough)
{
    Modules modules;
    struct Case {
        QString module;
        char const* type;
        char const* length;
        char const* precision;
        char const* scale;
        char const* vector;
        unsigned int options;
        char const* expected;
    };
    // The default mask lets length, precision and scale through but not arrays: with it alone a
    // vector of 3 still gives plain integer.
    unsigned int const all = PMFlags::ColumnCreateOptionsDefault;
    // Scale depends on precision. For 10 and 2, removing the scale bit leaves numeric(10), but
    // removing the precision bit leaves plain numeric, since a scale cannot stand alone. A length
    // of 40 on integer is ignored because that type takes none. In SQLite the vector is ignored
    // even with the array bit set.
    Case const cases[] = {
        {postgresql, "numeric", nullptr, "10", "2", nullptr, all, "numeric(10,2)"},
        {postgresql, "numeric", nullptr, "10", "2", nullptr, all & ~PMFlags::ColumnCreateScale, "numeric(10)"},
        {postgresql, "numeric", nullptr, "10", "2", nullptr, all & ~PMFlags::ColumnCreatePrecision1, "numeric"},
        {postgresql, "numeric", nullptr, "10", nullptr, nullptr, all, "numeric(10)"},
        {postgresql, "varchar", "40", nullptr, nullptr, nullptr, all, "varchar(40)"},
        {postgresql, "character varying", "40", nullptr, nullptr, nullptr, 0, "character varying"},
        {postgresql, "integer", "40", nullptr, nullptr, nullptr, all, "integer"},
        {postgresql, "integer", nullptr, nullptr, nullptr, "3", all | PMFlags::ColumnCreateArray, "integer[3]"},
        {postgresql, "integer", nullptr, nullptr, nullptr, "3", all, "integer"},
        {postgresql, "timestamp", nullptr, "3", nullptr, nullptr, all, "timestamp(3)"},
        {sqlite, "NUMERIC", nullptr, "8", "3", nullptr, all, "NUMERIC(8,3)"},
        {sqlite, "VARCHAR", "80", nullptr, nullptr, nullptr, all, "VARCHAR(80)"},
        {sqlite, "VARCHAR", "80", nullptr, nullptr, nullptr, 0, "VARCHAR"},
        {sqlite, "INTEGER", nullptr, nullptr, nullptr, "3", all | PMFlags::ColumnCreateArray, "INTEGER"},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        project.model->setColumnCreateOption(c.options);
        // The column is made by hand here, because addTable() has no place for precision, scale or
        // vector.
        PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {});
        PMColumn* column = table->getNewColumn();
        column->setName(QStringLiteral("c"));
        column->setDataType(QString::fromLatin1(c.type));
        // Arguments that are null in the case stay unset, so a missing value is tested and not an
        // empty one.
        if (c.length)
            column->setLength(QString::fromLatin1(c.length));
        if (c.precision)
            column->setPrecision1(QString::fromLatin1(c.precision));
        if (c.scale)
            column->setScale(QString::fromLatin1(c.scale));
        if (c.vector)
            column->setVector(QString::fromLatin1(c.vector));
        // The statement holds this one column and nothing else, so any stray argument or option
        // shows up in the comparison.
        EXPECT_EQ(tableStatement(table),
                  QStringLiteral("CREATE TABLE t (\n    c ") + QString::fromLatin1(c.expected) + QStringLiteral("\n);\n"))
            << c.module.toStdString() << " " << c.type << " options " << c.options;
    }
}

// The compact options move a key onto its column's line, where it loses its constraint name. That
// works for a key on one column; uk_t2 covers b and c and stays a separate constraint even when
// compact unique keys are on.
TEST(StatementText, KeysStandOnTheirColumnOrAsConstraintsPerTheCreateOptions)
{
    Modules modules;
    struct Case {
        QString module;
        unsigned int options;
        char const* expected;
    };
    unsigned int const base = PMFlags::CreateForeignKeysOutside;
    // Read the cases as steps: first all keys are constraints, then pk_t moves to column a, then
    // uk_t also moves to column b. The constraints that remain keep the order in which the keys
    // were added.
    Case const cases[] = {
        {postgresql, base,
         "CREATE TABLE t (\n    a integer NOT NULL,\n    b integer,\n    c integer,\n"
         "    CONSTRAINT pk_t PRIMARY KEY (a),\n    CONSTRAINT uk_t UNIQUE (b),\n    CONSTRAINT uk_t2 UNIQUE (b, c)\n);\n"},
        {postgresql, base | PMFlags::CreateCompactPrimaryKeys,
         "CREATE TABLE t (\n    a integer NOT NULL PRIMARY KEY,\n    b integer,\n    c integer,\n"
         "    CONSTRAINT uk_t UNIQUE (b),\n    CONSTRAINT uk_t2 UNIQUE (b, c)\n);\n"},
        {sqlite, base | PMFlags::CreateCompactPrimaryKeys | PMFlags::CreateCompactUniqueKeys,
         "CREATE TABLE t (\n    a integer NOT NULL PRIMARY KEY,\n    b integer UNIQUE,\n    c integer,\n"
         "    CONSTRAINT uk_t2 UNIQUE (b, c)\n);\n"},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        // The option is set on the model, not on the table, and is read when the statement is
        // written.
        project.model->setCreateOption(c.options);
        PMTableNormal* table =
            addTable(project.model, QStringLiteral("t"), {{"a", "integer"}, {"b", "integer"}, {"c", "integer"}});
        table->getColumn(QStringLiteral("a"))->setMandatory(true);
        addKey(table, QStringLiteral("pk_t"), PMFlags::KeyPrimary, {QStringLiteral("a")});
        addKey(table, QStringLiteral("uk_t"), PMFlags::KeyUnique, {QStringLiteral("b")});
        addKey(table, QStringLiteral("uk_t2"), PMFlags::KeyUnique, {QStringLiteral("b"), QStringLiteral("c")});
        EXPECT_EQ(tableStatement(table), QString::fromLatin1(c.expected))
            << c.module.toStdString() << " options " << c.options;
    }
}

// A foreign key is written in one place: as a named constraint in the child table, on its column's
// line, or in the reference's own ALTER TABLE. When the child table carries it, the reference
// writes neither a create nor a drop, or the key would be made twice.
TEST(StatementText, ForeignKeysGoWhereTheDatabaseAndTheCreateOptionsPutThem)
{
    Modules modules;
    struct Case {
        QString module;
        unsigned int options;
        char const* childTable;
        char const* referenceCreate;
        char const* referenceDrop;
    };
    // With options 0 the key is inside the table under its name, and the compact option shortens
    // it to REFERENCES p(id) on the column. The SQLite cases ask for keys outside and still get
    // them inside, while the compact option keeps its effect.
    Case const cases[] = {
        {postgresql, PMFlags::CreateForeignKeysOutside,
         "CREATE TABLE c (\n    pid integer\n);\n",
         "ALTER TABLE ONLY c\n    ADD CONSTRAINT fk_c_p FOREIGN KEY (pid) REFERENCES p(id);\n\n",
         "ALTER TABLE IF EXISTS ONLY c DROP CONSTRAINT IF EXISTS fk_c_p;\n"},
        {postgresql, 0,
         "CREATE TABLE c (\n    pid integer,\n    CONSTRAINT fk_c_p FOREIGN KEY (pid) REFERENCES p(id)\n);\n", "", ""},
        {postgresql, PMFlags::CreateCompactForeignKeys,
         "CREATE TABLE c (\n    pid integer REFERENCES p(id)\n);\n", "", ""},
        // SQLite cannot add a foreign key to a table: it is always inside.
        {sqlite, PMFlags::CreateForeignKeysOutside,
         "CREATE TABLE c (\n    pid integer,\n    CONSTRAINT fk_c_p FOREIGN KEY (pid) REFERENCES p(id)\n);\n", "", ""},
        {sqlite, PMFlags::CreateForeignKeysOutside | PMFlags::CreateCompactForeignKeys,
         "CREATE TABLE c (\n    pid integer REFERENCES p(id)\n);\n", "", ""},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        project.model->setCreateOption(c.options);
        PMTableNormal* parent = addTable(project.model, QStringLiteral("p"), {{"id", "integer"}});
        PMTableNormal* child = addTable(project.model, QStringLiteral("c"), {{"pid", "integer"}});
        PMReference* line =
            addReference(project.model, child, parent, QStringLiteral("fk_c_p"), QStringLiteral("pid"), QStringLiteral("id"));
        std::string const label = c.module.toStdString() + " options " + std::to_string(c.options);
        // The three texts are checked together, because a key that moves from one place must also
        // vanish from the others.
        EXPECT_EQ(tableStatement(child), QString::fromLatin1(c.childTable)) << label;
        EXPECT_EQ(line->getSQLCreate(false), QString::fromLatin1(c.referenceCreate)) << label;
        EXPECT_EQ(line->getSQLDrop(false), QString::fromLatin1(c.referenceDrop)) << label;
    }
}

// The options have a fixed order after REFERENCES: match, update, delete, then deferrable. Values
// are written in capitals whatever their case in the model, so "set null" gives SET NULL, and an
// empty value writes nothing.
TEST(StatementText, ForeignKeyOptionsFollowTheReferencesClause)
{
    Modules modules;
    struct Case {
        char const* match;
        char const* onUpdate;
        char const* onDelete;
        bool deferrable;
        bool deferred;
        char const* tail;
    };
    // In the last case deferred is set without deferrable and the tail stays empty: INITIALLY
    // DEFERRED is written only along with DEFERRABLE.
    Case const cases[] = {
        {"", "", "", false, false, ""},
        {"full", "", "", false, false, " MATCH FULL"},
        {"", "cascade", "set null", false, false, " ON UPDATE CASCADE ON DELETE SET NULL"},
        {"SIMPLE", "", "RESTRICT", true, false, " MATCH SIMPLE ON DELETE RESTRICT DEFERRABLE"},
        {"", "", "", true, true, " DEFERRABLE INITIALLY DEFERRED"},
        {"", "", "", false, true, ""},
    };
    for (Case const& c : cases) {
        // PostgreSQL with the model's default create options, which put the key outside; that is
        // why the text is read from the reference line.
        Project project(postgresql);
        PMTableNormal* parent = addTable(project.model, QStringLiteral("p"), {{"id", "integer"}});
        PMTableNormal* child = addTable(project.model, QStringLiteral("c"), {{"pid", "integer"}});
        PMReference* line =
            addReference(project.model, child, parent, QStringLiteral("fk"), QStringLiteral("pid"), QStringLiteral("id"));
        // addReference() returns the line, so the key it made is looked up again by kind; it is
        // the child's sole key.
        PMKey* key = child->getKey(PMFlags::KeyForeign);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->hasMatchOption() && key->hasOnDeleteOption() && key->hasOnUpdateOption() &&
                    key->hasDeferrableOption());
        key->setMatch(QString::fromLatin1(c.match));
        key->setOnUpdate(QString::fromLatin1(c.onUpdate));
        key->setOnDelete(QString::fromLatin1(c.onDelete));
        key->setDeferrable(c.deferrable);
        key->setDeferred(c.deferred);
        // The head of the statement is the same for all cases, so a case states just the tail that
        // its options add.
        EXPECT_EQ(line->getSQLCreate(false), QStringLiteral("ALTER TABLE ONLY c\n    ADD CONSTRAINT fk FOREIGN KEY (pid) "
                                                            "REFERENCES p(id)") +
                                                 QString::fromLatin1(c.tail) + QStringLiteral(";\n\n"))
            << c.tail;
    }
}

// Gives a table three indexes, of which one is written: the index of the primary key is left to
// the constraint, and the index without columns has nothing to stand on. Writing the first would
// build a second index for the same key.
TEST(StatementText, IndexesFollowTheirTableButNotThoseOfKeys)
{
    Modules modules;
    for (QString const& module : {sqlite, postgresql}) {
        Project project(module);
        PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {{"a", "integer"}, {"b", "integer"}});
        PMKey* key = addKey(table, QStringLiteral("pk_t"), PMFlags::KeyPrimary, {QStringLiteral("a")});
        // The index a primary key gets from its table's Keys tab.
        PMIndex* keyIndex = table->getNewIndex();
        keyIndex->setName(QStringLiteral("pk_t"));
        keyIndex->getNewIndexColumn()->setName(QStringLiteral("a"));
        // The link is recorded on both sides, from the key to its index and from the index to its
        // key, so that either object can find the other.
        key->doUsesAdd(keyIndex);
        keyIndex->doUsedByAdd(key);
        PMIndex* unique = table->getNewIndex();
        unique->setName(QStringLiteral("ix_t_b"));
        unique->setUnique(true);
        PMIndexColumn* column = unique->getNewIndexColumn();
        column->setName(QStringLiteral("b"));
        // Set in lower case and expected as DESC. The second column has no order set and is
        // written by its name alone.
        column->setOrder(QStringLiteral("desc"));
        unique->getNewIndexColumn()->setName(QStringLiteral("a"));
        PMIndex* empty = table->getNewIndex();
        empty->setName(QStringLiteral("ix_empty"));
        // The full text is needed here, as tableStatement() would cut off the indexes.
        QString const text = table->getSQLCreate(false);
        // Skips the table statement with its ";\n"; what remains must be a blank line, the one
        // index, and a closing blank line, with no trace of the other two.
        EXPECT_EQ(text.mid(text.indexOf(QStringLiteral(";\n")) + 2),
                  QStringLiteral("\nCREATE UNIQUE INDEX ix_t_b ON t (b DESC, a);\n\n"))
            << module.toStdString();
    }
}

// Both modules give the same text. On the column's line the default comes first, then NOT NULL,
// the named check and the check made from the value list; the table's own check follows the
// columns as a constraint.
TEST(StatementText, ChecksValuesAndDefaultsOfColumnsAndTables)
{
    Modules modules;
    struct Case {
        QString module;
        char const* expected;
    };
    Case const cases[] = {
        {postgresql, "CREATE TABLE t (\n    state text DEFAULT 'new' NOT NULL CONSTRAINT ck_state CHECK (length(state) < 9)"
                     " CHECK (state IN ('new', 'it''s', 7)),\n    n integer,\n    CONSTRAINT ck_t CHECK (n > 0)\n);\n"},
        {sqlite, "CREATE TABLE t (\n    state text DEFAULT 'new' NOT NULL CONSTRAINT ck_state CHECK (length(state) < 9)"
                 " CHECK (state IN ('new', 'it''s', 7)),\n    n integer,\n    CONSTRAINT ck_t CHECK (n > 0)\n);\n"},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {{"state", "text"}, {"n", "integer"}});
        PMColumn* state = table->getColumn(QStringLiteral("state"));
        // A default is written as it stands, so a text value has to bring its own quotes. The
        // value list below is different: there the quotes are added.
        state->setDefault(QStringLiteral("'new'"));
        state->setMandatory(true);
        state->setServerCheckName(QStringLiteral("ck_state"));
        state->setServerCheck(QStringLiteral("length(state) < 9"));
        // Shows how values are quoted: new gets quotes, it's has its apostrophe doubled, 7 looks
        // like a number and stays bare, and the blank entry is dropped.
        state->setValues({QStringLiteral("new"), QStringLiteral("it's"), QStringLiteral("7"), QStringLiteral(" ")});
        table->setServerCheckName(QStringLiteral("ck_t"));
        table->setServerCheck(QStringLiteral("n > 0"));
        EXPECT_EQ(tableStatement(table), QString::fromLatin1(c.expected)) << c.module.toStdString();
    }
}

// PostgreSQL gets a CREATE DOMAIN and the column just names it. SQLite gets no statement for the
// domain, so the column has to spell out everything the domain holds: type, default, NOT NULL and
// check.
TEST(StatementText, DomainsArePostgreSQLDomainsAndSQLiteColumnsTakeThemApart)
{
    Modules modules;
    Project pg(postgresql);
    PMDomain* domain = pg.model->getNewDomain();
    domain->setName(QStringLiteral("Grade"));
    domain->setPrecision1(QStringLiteral("3"));
    domain->setDataType(QStringLiteral("numeric"));
    domain->setDefault(QStringLiteral("1"));
    domain->setMandatory(true);
    domain->setServerCheck(QStringLiteral("VALUE > 0"));
    domain->setValues({QStringLiteral("1"), QStringLiteral("2")});
    // The domain's own check and the one from its value list are separate clauses, both written in
    // terms of VALUE. The values 1 and 2 are numbers and stay without quotes.
    EXPECT_EQ(domain->getSQLCreate(false), QStringLiteral("CREATE DOMAIN \"Grade\" AS numeric(3)\n    DEFAULT 1\n"
                                                          "    NOT NULL\n    CHECK (VALUE > 0)\n"
                                                          "    CHECK (VALUE IN (1, 2));\n\n"));
    EXPECT_EQ(domain->getSQLDrop(false), QStringLiteral("DROP DOMAIN IF EXISTS \"Grade\" CASCADE;\n"));
    PMTableNormal* pgTable = addTable(pg.model, QStringLiteral("t"), {});
    PMColumn* pgColumn = pgTable->getNewColumn();
    pgColumn->setName(QStringLiteral("g"));
    pgColumn->setDomain(domain);
    // The type, default and checks must not be repeated on the column, as the domain already
    // carries them. The domain's name is quoted here as in its own statement.
    EXPECT_EQ(tableStatement(pgTable), QStringLiteral("CREATE TABLE t (\n    g \"Grade\"\n);\n"));

    Project lite(sqlite);
    PMDomain* liteDomain = lite.model->getNewDomain();
    liteDomain->setName(QStringLiteral("grade"));
    liteDomain->setPrecision1(QStringLiteral("3"));
    liteDomain->setDataType(QStringLiteral("NUMERIC"));
    liteDomain->setDefault(QStringLiteral("1"));
    liteDomain->setMandatory(true);
    // Each VALUE tests one rule of the replacement: a whole word in either case becomes the
    // column's name, while MAXVALUE, where it is part of a longer word, and 'VALUE', inside a
    // string, stay untouched.
    liteDomain->setServerCheck(QStringLiteral("VALUE > 0 AND value <> MAXVALUE AND VALUE <> 'VALUE'"));
    EXPECT_TRUE(liteDomain->getSQLCreate(false).isEmpty());
    EXPECT_TRUE(liteDomain->getSQLDrop(false).isEmpty());
    PMTableNormal* liteTable = addTable(lite.model, QStringLiteral("t"), {});
    PMColumn* liteColumn = liteTable->getNewColumn();
    liteColumn->setName(QStringLiteral("g"));
    liteColumn->setDomain(liteDomain);
    // The column is named g, so the check reads g > 0 where the domain says VALUE > 0; the
    // expression would mean nothing in SQLite otherwise.
    EXPECT_EQ(tableStatement(liteTable),
              QStringLiteral("CREATE TABLE t (\n    g NUMERIC(3) DEFAULT 1 NOT NULL CHECK (g > 0 AND g <> MAXVALUE AND g <> "
                             "'VALUE')\n);\n"));
}

// A definition may be a bare query or a complete CREATE statement, and the text must end in
// exactly one semicolon and a blank line either way.
TEST(StatementText, ViewsSequencesAndStoredCode)
{
    Modules modules;
    Project pg(postgresql);
    Project lite(sqlite);
    struct Case {
        MVCModel* object;
        char const* name;
        char const* definition;
        char const* create;
        char const* drop;
    };
    auto definedView = [](PMModel* model) { return model->getNewView(QPoint(0, 0)); };
    PMView* pgView = definedView(pg.model);
    PMView* pgViewWhole = definedView(pg.model);
    PMView* liteView = definedView(lite.model);
    // The bare query gets a CREATE VIEW head and is broken into lines; the complete one is left as
    // it is. Blanks around the procedure are trimmed and its semicolon is not doubled, while the
    // function, which lacks one, gets it. A view without a query still writes its drop.
    // PostgreSQL's DROP TRIGGER needs a table, which is taken from the definition's "on" part even
    // across a line break; without a definition nothing is written. SQLite's needs no table.
    Case const cases[] = {
        {pgView, "v", "select a from t", "CREATE VIEW v AS\nselect a \nfrom t;\n\n", "DROP VIEW IF EXISTS v CASCADE;\n"},
        {pgViewWhole, "Big", "CREATE VIEW \"Big\" AS SELECT 1;", "CREATE VIEW \"Big\" AS SELECT 1;\n\n",
         "DROP VIEW IF EXISTS \"Big\" CASCADE;\n"},
        {liteView, "v", "", "", "DROP VIEW IF EXISTS v;\n"},
        {pg.model->getNewSequence(), "s", nullptr, "CREATE SEQUENCE IF NOT EXISTS s;\n\n", "DROP SEQUENCE IF EXISTS s CASCADE;\n"},
        {pg.model->getNewFunction(), "f", "CREATE FUNCTION f() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
         "CREATE FUNCTION f() RETURNS integer LANGUAGE sql AS 'SELECT 1';\n\n", "DROP FUNCTION IF EXISTS f CASCADE;\n"},
        {pg.model->getNewProcedure(), "p", "  CREATE PROCEDURE p() LANGUAGE sql AS 'SELECT 1';  ",
         "CREATE PROCEDURE p() LANGUAGE sql AS 'SELECT 1';\n\n", "DROP PROCEDURE IF EXISTS p CASCADE;\n"},
        {pg.model->getNewTrigger(), "tr", "CREATE TRIGGER tr AFTER INSERT\n   on \"T\" FOR EACH ROW EXECUTE FUNCTION f()",
         "CREATE TRIGGER tr AFTER INSERT\n   on \"T\" FOR EACH ROW EXECUTE FUNCTION f();\n\n",
         "DROP TRIGGER IF EXISTS tr ON \"T\";\n"},
        {pg.model->getNewTrigger(), "bare", "", "", ""},
        {lite.model->getNewTrigger(), "tr", "CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END;",
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END;\n\n", "DROP TRIGGER IF EXISTS tr;\n"},
    };
    for (Case const& c : cases) {
        ASSERT_NE(c.object, nullptr) << c.name;
        c.object->setName(QString::fromLatin1(c.name));
        // Null means the object has no definition to set, as with a sequence; an empty string is
        // set on purpose to test the empty case.
        if (c.definition) {
            // Views and stored code have unrelated setDef() methods, so the object's class decides
            // which is called. Functions, procedures and triggers share the second branch.
            if (auto* view = qobject_cast<PMView*>(c.object))
                view->setDef(QString::fromLatin1(c.definition));
            else if (auto* code = qobject_cast<PMStoredCode*>(c.object))
                code->setDef(QString::fromLatin1(c.definition));
        }
        EXPECT_EQ(c.object->getSQLCreate(false), QString::fromLatin1(c.create)) << c.name;
        EXPECT_EQ(c.object->getSQLDrop(false), QString::fromLatin1(c.drop)) << c.name;
    }
}

namespace {

// Reserved, capitalised and spaced names in every kind of object.
void buildAwkwardNames(PMModel* model, bool pg)
{
    char const* integer = pg ? "integer" : "INTEGER";
    // Key and from are reserved words and the table's name holds a blank, so a place that forgets
    // to quote breaks the script instead of passing by luck.
    PMTableNormal* customers = addTable(model, QStringLiteral("customer list"), {{"Key", integer}, {"from", "text"}});
    addKey(customers, QStringLiteral("PK customer"), PMFlags::KeyPrimary, {QStringLiteral("Key")});
    PMTableNormal* orders =
        addTable(model, QStringLiteral("Order"), {{"Id", integer}, {"line item", "text"}, {"select", integer}});
    // Key names become constraint names, so they are as awkward as those of the tables.
    addKey(orders, QStringLiteral("order"), PMFlags::KeyPrimary, {QStringLiteral("Id")});
    addKey(orders, QStringLiteral("Unique"), PMFlags::KeyUnique, {QStringLiteral("line item"), QStringLiteral("select")});
    // Both column names of the pair are reserved, which tests the quoting on each side of
    // REFERENCES.
    addReference(model, orders, customers, QStringLiteral("FK Order"), QStringLiteral("select"), QStringLiteral("Key"));
    PMIndex* index = orders->getNewIndex();
    // The name holds quotes itself, so each of them has to be doubled inside the quoted form.
    index->setName(QStringLiteral("IX \"Order\""));
    index->getNewIndexColumn()->setName(QStringLiteral("line item"));
    PMView* view = model->getNewView(QPoint(0, 0));
    view->setName(QStringLiteral("Order View"));
    // The definition is free text that the model does not quote, so it has to carry the quotes
    // itself.
    view->setDef(QStringLiteral("SELECT \"Id\" FROM \"Order\""));
    if (pg) {
        // A sequence that a column default uses, made before its table.
        PMSequence* sequence = model->getNewSequence();
        sequence->setName(QStringLiteral("Order Seq"));
        // The sequence's name sits inside a string that PostgreSQL parses as an identifier, so it
        // needs the inner double quotes to keep its capitals and its blank.
        orders->getColumn(QStringLiteral("Id"))->setDefault(QStringLiteral("nextval('\"Order Seq\"'::regclass)"));
    }
    // Every object is dropped, so that the script runs twice.
    for (QObject* child : model->children())
        if (auto* object = qobject_cast<MVCModel*>(child))
            object->setCreateSQLDrop(true);
}

} // namespace

// Runs the whole script twice in each database and compares the result with the model. Text
// comparisons cannot show that a database accepts the statements; this one does.
TEST(StatementText, AwkwardNamesRunTwiceInBothDatabases)
{
    Modules modules;
    {
        // The SQLite half stands before the test for a server, so it has run even if the rest is
        // skipped.
        Project project(sqlite);
        buildAwkwardNames(project.model, false);
        QString const script = scriptOf(project.model);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QString const database = folder.filePath(QStringLiteral("names.db"));
        // The first pass meets an empty database, so its drops must tolerate missing objects. The
        // second meets everything the first one made: a drop that names its object wrongly leaves
        // it in place, and the create after it fails.
        for (int pass = 1; pass <= 2; ++pass) {
            ToolRun const run = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), database}, script);
            ASSERT_TRUE(run.ok()) << "pass " << pass << ": " << run.errors.toStdString() << "\n" << script.toStdString();
        }
        QString problem;
        // Passing the script is not enough: a name folded to another case would run without error
        // and shows up only in this comparison.
        EXPECT_EQ(sqliteCatalogue(database, &problem), modelCatalogue(project.model));
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    PostgreSQLServer const server = postgresqlServer();
    if (!server.available()) {
        if (qgetenv("CI") == "true")
            FAIL() << "no PostgreSQL test server";
        GTEST_SKIP() << "no PostgreSQL test server";
    }
    Project project(postgresql);
    buildAwkwardNames(project.model, true);
    QString const script = scriptOf(project.model);
    QString const database = QStringLiteral("awkward_names");
    // Sent to the postgres database, since PostgreSQL cannot drop or create a database from within
    // itself. The drop first clears what an interrupted earlier run may have left.
    ASSERT_TRUE(server.psql(QStringLiteral("DROP DATABASE IF EXISTS awkward_names;\nCREATE DATABASE awkward_names;\n"),
                            QStringLiteral("postgres"))
                    .ok());
    for (int pass = 1; pass <= 2; ++pass) {
        ToolRun const run = server.psql(script, database);
        // Not an ASSERT, unlike in the SQLite half: the test has to go on to the end, where its
        // database is dropped. SQLite's file goes with the temporary folder.
        EXPECT_TRUE(run.ok()) << "pass " << pass << ": " << run.errors.toStdString() << "\n" << script.toStdString();
    }
    QString problem;
    EXPECT_EQ(postgresqlCatalogue(server, database, &problem), modelCatalogue(project.model));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    server.psql(QStringLiteral("DROP DATABASE IF EXISTS awkward_names;\n"), QStringLiteral("postgres"));
}

// PostgreSQL names the parents in an INHERITS clause after the closing bracket; SQLite has no such
// clause, and the table is written with its own column alone. The inherited columns name and owner
// are not repeated in either text.
TEST(StatementText, DerivedTablesInheritTheirParentsInPostgreSQLOnly)
{
    Modules modules;
    struct Case {
        QString module;
        char const* expected;
    };
    Case const cases[] = {
        {postgresql, "CREATE TABLE \"Dog\" (\n    barks boolean\n)\nINHERITS (animal, pet);\n"},
        {sqlite, "CREATE TABLE Dog (\n    barks boolean\n);\n"},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        PMTableNormal* animal = addTable(project.model, QStringLiteral("animal"), {{"name", "text"}});
        PMTableNormal* pet = addTable(project.model, QStringLiteral("pet"), {{"owner", "text"}});
        PMTableDerived* dog = project.model->getNewTableDerived(QPoint(0, 0));
        dog->setName(QStringLiteral("Dog"));
        PMColumn* barks = dog->getNewColumn();
        barks->setName(QStringLiteral("barks"));
        barks->setDataType(QStringLiteral("boolean"));
        // One line per parent, beginning at the derived table and ending at the parent. The
        // parents appear in INHERITS in the order in which the lines are made here, animal before
        // pet.
        for (PMTableNormal* parent : {animal, pet}) {
            PMInherit* line = project.model->getNewInherit(QPoint(0, 0));
            line->doGlue(DLine::EndBegin, dog);
            line->doGlue(DLine::EndEnd, parent);
        }
        QString const text = dog->getSQLCreate(false);
        // The same cut as in tableStatement(), which takes a normal table and so cannot be used
        // for this one.
        EXPECT_EQ(text.left(text.indexOf(QStringLiteral(";\n")) + 2), QString::fromLatin1(c.expected))
            << c.module.toStdString();
        EXPECT_EQ(dog->getSQLDrop(false), c.module == postgresql ? QStringLiteral("DROP TABLE IF EXISTS \"Dog\" CASCADE;\n")
                                                                  : QStringLiteral("DROP TABLE IF EXISTS Dog;\n"));
    }
}

// Comments need two things: a database that has them and a model set to store them. If either is
// missing, nothing follows the table statement.
TEST(StatementText, DescriptionsBecomeCommentsInPostgreSQLWhenTheModelStoresThem)
{
    Modules modules;
    struct Case {
        QString module;
        bool store;
        char const* comments;
    };
    Case const cases[] = {
        {postgresql, true,
         "COMMENT ON TABLE t IS 'People''s orders';\n\nCOMMENT ON COLUMN t.\"Total\" IS 'Sum';\n\n"},
        {postgresql, false, ""},
        {sqlite, true, ""},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        project.model->setScriptCreateComments(c.store);
        PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {{"id", "integer"}, {"Total", "integer"}});
        // The outer blanks are expected to go and the apostrophe to be doubled in the SQL string.
        // The id column has no description and so gets no COMMENT statement.
        table->setDescription(QStringLiteral(" People's orders "));
        table->getColumn(QStringLiteral("Total"))->setDescription(QStringLiteral("Sum"));
        QString const text = table->getSQLCreate(false);
        // Starts 3 characters after the semicolon's position: past the semicolon, its newline and
        // the blank line's newline. With no comments this is the end of the text and the remainder
        // is empty.
        EXPECT_EQ(text.mid(text.indexOf(QStringLiteral(";\n")) + 3), QString::fromLatin1(c.comments))
            << c.module.toStdString() << " " << c.store;
    }
}

// The column's own text and its line in the table come from the same definition, except that the
// key is added by the table. Checking both, and then the exported page, keeps the three from
// drifting apart.
TEST(StatementText, AColumnDefinesItselfAsItsTableLineWithoutTheKeysAndThePageShowsIt)
{
    Modules modules;
    struct Case {
        QString module;
        char const* id;
        char const* state;
    };
    Case const cases[] = {
        {postgresql, "id integer NOT NULL", "\"a b\" text DEFAULT 'new' CHECK (\"a b\" IN ('new', 'old'))"},
        {sqlite, "id integer NOT NULL", "\"a b\" text DEFAULT 'new' CHECK (\"a b\" IN ('new', 'old'))"},
    };
    for (Case const& c : cases) {
        Project project(c.module);
        PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {{"id", "integer"}, {"a b", "text"}});
        PMColumn* id = table->getColumn(QStringLiteral("id"));
        id->setMandatory(true);
        addKey(table, QStringLiteral("pk_t"), PMFlags::KeyPrimary, {QStringLiteral("id")});
        // Marks the column itself as part of the key as well, so the missing PRIMARY KEY in its
        // text is a choice of the definition and not a matter of an unset mark.
        id->setPrimaryKey(true);
        PMColumn* state = table->getColumn(QStringLiteral("a b"));
        state->setDefault(QStringLiteral("'new'"));
        state->setValues({QStringLiteral("new"), QStringLiteral("old")});
        SCOPED_TRACE(c.module.toStdString());
        // No indentation, comma or semicolon: the definition is a fragment, and the table adds
        // those around it.
        EXPECT_EQ(id->getSQLCreate(false), QString::fromLatin1(c.id));
        EXPECT_EQ(state->getSQLCreate(false), QString::fromLatin1(c.state));
        // The table's own line of the column is the definition, indented, with its key.
        EXPECT_TRUE(tableStatement(table).contains(QStringLiteral("    ") + QString::fromLatin1(c.id)));
        EXPECT_TRUE(tableStatement(table).contains(QStringLiteral("    ") + QString::fromLatin1(c.state)));

        QString const page = table->getExportDescription(nullptr, true);
        // The page shows the definition in one cell and the key in the next, so the key appears
        // beside the text and not within it.
        EXPECT_TRUE(page.contains(QStringLiteral("<TD>id integer NOT NULL\n</TD>\n<TD> Primary Key  </TD>")))
            << page.toStdString();
        // Quotes of both kinds are escaped for HTML, so the quoted column name and the text
        // default survive in the page as written.
        EXPECT_TRUE(page.contains(QStringLiteral("<PRE>&quot;a b&quot; text DEFAULT &#39;new&#39;")))
            << page.toStdString();
    }
}
