/*
 * Checks, against a real SQLite file and a PostgreSQL server, that the database modules read a
 * catalogue correctly and write scripts that rebuild what they read. The fixtures make a sample
 * database, open a connection to it and hold a model of the matching module; the tests ask that
 * model for empty objects, fill them through their readers, then compare getters or generated
 * scripts. For the round trips, the script is run by the database's own command line tool and the
 * result is compared with the original. Tests may change the sample database, since SetUp makes
 * one for each of them. The last test needs no connection: it builds objects by hand and looks at
 * how their names are quoted.
 */
#include <gtest/gtest.h>

#include "PMColumn.h"
#include "PMFunction.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMKey.h"
#include "PMObjectType.h"
#include "PMProcedure.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"
#include "PostgreSQLObjects.h"
#include "QTODBCConnection.h"
#include "QTODBCStatement.h"
#include "ReverseDatabases.h"
#include "SQLiteTable.h"
#include "SQLiteView.h"
#include "ScriptSupport.h"

#include <QTemporaryDir>

#include <memory>

using namespace moduletest;

namespace {

// The first column of every row of a query, as text.
QStringList rowsOf(QTODBCConnection* connection, QString const& sql, QStringList const& parameters = {})
{
    // Statements that give no rows, such as CREATE TRIGGER, return an empty list on success, so
    // callers can compare with QStringList() to check them. A failed prepare or execute comes back
    // as one row holding the driver's message, which then shows up in the failed comparison.
    QStringList rows;
    QTODBCStatement statement(connection);
    if (!QTODBCStatement::isSuccess(statement.doPrepare(sql)))
        return {QStringLiteral("prepare failed: ") + statement.getLastError()};
    // Parameters are numbered from 1, while the list counts from 0: parameters.at(0) goes to the
    // first question mark. Binding sits between prepare and execute, because the statement needs
    // its text first and its values before it runs.
    for (qsizetype i = 0; i < parameters.size(); ++i)
        statement.doBindText(int(i) + 1, parameters.at(i));
    if (!QTODBCStatement::isSuccess(statement.doExecute()))
        return {QStringLiteral("execute failed: ") + statement.getLastError()};
    // The first fetch that does not succeed ends the loop, which is also how the end of the rows
    // is seen.
    while (QTODBCStatement::isSuccess(statement.doFetch()))
        rows << statement.getText(1);
    return rows;
}

// "name type" of each column of the table, in order.
QStringList columnTypes(PMTableBase* table)
{
    // The type with arguments is preferred, and the bare type stands in when that text is empty. A
    // numeric column with precision 12 and scale 3 gives "amount numeric(12,3)", while an array
    // column, for which no text with arguments is built, gives "e _int4".
    QStringList types;
    for (MVCModel* object : table->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1)) {
        auto* column = static_cast<PMColumn*>(object);
        types << column->getName() + QLatin1Char(' ') +
                     (column->getDataTypeWithArgs().isEmpty() ? column->getDataType() : column->getDataTypeWithArgs());
    }
    return types;
}

// Names come in the order the table holds its indexes; nothing is sorted, so a comparison with a
// list checks the order too.
QStringList indexNames(PMTableBase* table)
{
    QStringList names;
    for (MVCModel* object : table->getModels(QString(), QString(), QStringLiteral("PMIndex"), -1))
        names << object->getName();
    return names;
}

// The first three fields are what a driver would report and go into the hook; the other five are
// what the column must answer afterwards. An empty expected text means that the getter must return
// nothing, for example no length for a numeric type.
struct TypeCase {
    char const* typeName;
    char const* size;
    char const* digits;
    char const* dataType;
    char const* length;
    char const* precision;
    char const* scale;
    char const* withArgs;
};

// The module's table, whose hook is public.
template <typename Table>
void expectTypes(Table* table, std::initializer_list<TypeCase> cases)
{
    // It is a template because setCatalogueDataType is called on the module's own table class, and
    // SQLiteTable and PostgreSQLTable are used in turn. The cases share one table, but each gets a
    // new column, so no length or scale is left over from the case before.
    for (TypeCase const& c : cases) {
        // The checks below are in a loop, so without this trace a failure would not tell which
        // type it belongs to.
        SCOPED_TRACE(c.typeName);
        PMColumn* column = table->getNewColumn();
        column->setName(QStringLiteral("c"));
        table->setCatalogueDataType(column, QString::fromUtf8(c.typeName), QString::fromUtf8(c.size),
                                    QString::fromUtf8(c.digits));
        EXPECT_EQ(column->getDataType(), QString::fromUtf8(c.dataType));
        EXPECT_EQ(column->getLength(), QString::fromUtf8(c.length));
        EXPECT_EQ(column->getPrecision1(), QString::fromUtf8(c.precision));
        EXPECT_EQ(column->getScale(), QString::fromUtf8(c.scale));
        EXPECT_EQ(column->getDataTypeWithArgs(), QString::fromUtf8(c.withArgs));
    }
}

// ---- SQLite ---------------------------------------------------------------------

class SQLiteCatalogueTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the connection
    // and the model without checking them again. The file must exist before the connection is
    // opened, and the problem text explains an empty connection string.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QString problem;
        connectionString = makeReverseSQLite(folder.path(), &problem);
        ASSERT_FALSE(connectionString.isEmpty()) << problem.toStdString();
        ASSERT_TRUE(connection.open(connectionString)) << connection.getLastError().toStdString();
        ASSERT_NE(project.model, nullptr);
    }

    // The order of these members matters. The modules are set up before the project that names one
    // of them, and members are destroyed in reverse, so the project and the connection go before
    // the temporary folder with the database file.
    Modules modules;
    QTemporaryDir folder;
    QString connectionString;
    QTODBCConnection connection;
    Project project{QStringLiteral("sqlite")};
};

// The new trigger is named a_first because that sorts before sale_check: a reader that ordered by
// name would put it first and fail the last comparison.
TEST_F(SQLiteCatalogueTest, TriggerNamesComeFromSqliteMasterAndTheTabsExist)
{
    EXPECT_TRUE(project.model->getSupportsTriggers());
    EXPECT_TRUE(project.model->getSupportsViews());
    EXPECT_EQ(project.model->getTriggerNames(&connection), QStringList{QStringLiteral("sale_check")});
    // A second trigger comes after the first, in the order they were made.
    ASSERT_EQ(rowsOf(&connection, QStringLiteral("CREATE TRIGGER a_first AFTER DELETE ON store BEGIN SELECT 1; END")),
              QStringList());
    EXPECT_EQ(project.model->getTriggerNames(&connection),
              (QStringList{QStringLiteral("sale_check"), QStringLiteral("a_first")}));
}

// The query has to be cut at the keyword AS and not at the same letters elsewhere: inside double
// quotes, brackets or backquotes, or within a word such as alias. Both letter cases count, and a
// line break may follow. Text that is no CREATE VIEW statement comes back unchanged. The function
// is static, so no view object is needed.
TEST_F(SQLiteCatalogueTest, ViewQueryIsTheTextAfterAs)
{
    struct Case {
        char const* createView;
        char const* query;
    } const cases[] = {
        {"CREATE VIEW v AS SELECT 1", "SELECT 1"},
        {"create view v as\nselect a from t", "select a from t"},
        {"CREATE VIEW \"my AS view\" AS SELECT 2", "SELECT 2"},
        {"CREATE VIEW [x as y] AS SELECT 3", "SELECT 3"},
        {"CREATE VIEW `as` AS SELECT 4", "SELECT 4"},
        {"CREATE VIEW alias AS SELECT 5", "SELECT 5"},
        // A column list is kept with its statement: the query alone would lose the names.
        {"CREATE VIEW v (a, b) AS SELECT 1, 2", "CREATE VIEW v (a, b) AS SELECT 1, 2"},
        {"SELECT 6", "SELECT 6"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(SQLiteView::getQueryOf(QString::fromUtf8(c.createView)), QString::fromUtf8(c.query)) << c.createView;
}

// A round trip: definitions are loaded from the sample database, written out as one script, run
// into an empty file, and then tried with data. Comparing behaviour rather than text allows the
// script to be laid out differently from the original.
TEST_F(SQLiteCatalogueTest, ViewsAndTriggerScriptBackAsTheDatabaseHoldsThem)
{
    // The views and the trigger are collected in one script, to be run after the tables they refer
    // to.
    QString script;
    for (char const* name : {"big_sale", "staff"}) {
        SCOPED_TRACE(name);
        auto* view = static_cast<SQLiteView*>(project.model->getNewView(QPoint(0, 0)));
        view->setName(QString::fromUtf8(name));
        ASSERT_TRUE(view->doLoadDefinition(&connection, QString::fromUtf8(name)));
        script += view->getSQLCreate(false);
    }
    PMTrigger* trigger = project.model->getNewTrigger();
    ASSERT_TRUE(trigger->doLoad(&connection, QStringLiteral("sale_check")));
    EXPECT_TRUE(trigger->getDef().startsWith(QLatin1String("CREATE TRIGGER sale_check BEFORE INSERT ON sale")));
    script += trigger->getSQLCreate(false);

    // A name the database does not hold must be reported by a false result, for views and triggers
    // alike.
    auto* missing = static_cast<SQLiteView*>(project.model->getNewView(QPoint(0, 0)));
    EXPECT_FALSE(missing->doLoadDefinition(&connection, QStringLiteral("no_such_view")));
    EXPECT_FALSE(project.model->getNewTrigger()->doLoad(&connection, QStringLiteral("no_such_trigger")));

    // Into a database with the same tables, the script makes views and a
    // trigger that answer like the originals.
    QString const copy = folder.path() + QStringLiteral("/copy.db");
    // sqlite_master keeps its statements without a closing semicolon, so one is added to each.
    // Ordering by rowid gives the tables in the order they were made.
    QString tables;
    for (QString const& line : rowsOf(&connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? ORDER BY rowid"),
                                      {QStringLiteral("table")}))
        tables += line + QStringLiteral(";\n");
    // With -bail the shell stops at the first statement that fails, so an error in the generated
    // script is not followed by further output. The script goes in as standard input and the copy
    // is created by the shell.
    ToolRun const run = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), copy}, tables + script);
    ASSERT_TRUE(run.ok()) << run.errors.toStdString() << script.toStdString();
    // This run is not checked with ok(), because its last INSERT is meant to fail: the amount -5
    // must set off the copied trigger. The output before that comes from the views. Boss has no
    // manager and gives "Boss>-", Clerk has manager 1 and gives "Clerk>Boss", and big_sale lists
    // its columns id and amount.
    ToolRun const check = runProgram(
        QStringLiteral("sqlite3"), {copy},
        QStringLiteral("INSERT INTO employee VALUES (1, NULL, 'a@b', 'Boss'), (2, 1, 'c@d', 'Clerk');\n"
                       "SELECT person || '>' || ifnull(manager, '-') FROM staff ORDER BY person;\n"
                       "SELECT name FROM pragma_table_info('big_sale');\n"
                       "INSERT INTO region VALUES ('CH', 1, 'x'); INSERT INTO store VALUES ('CH', 1, 1, NULL);\n"
                       "INSERT INTO sale VALUES (1, 'CH', 1, 1, NULL, -5);\n"));
    EXPECT_EQ(check.output, QStringLiteral("Boss>-\nClerk>Boss\nid\namount\n"));
    EXPECT_TRUE(check.errors.contains(QLatin1String("negative amount"))) << check.errors.toStdString();
}

// The declared text decides, not the numbers beside it: NUMERIC(10,2) arrives with size 3 and
// digits 10, yet must give precision 10 and scale 2. Case and spacing are evened out, so "DECIMAL(
// 12 , 3 )" becomes DECIMAL(12,3), and CHARACTER VARYING is written as VARCHAR. An unknown type is
// kept whole, arguments included, and has no text with arguments.
TEST_F(SQLiteCatalogueTest, DeclaredTypesGiveTheGrammarsTypeAndArguments)
{
    // getNewTable returns the common base class; the cast is valid because this project uses the
    // sqlite module, and it is needed to reach the hook.
    auto* table = static_cast<SQLiteTable*>(project.model->getNewTable(QPoint(0, 0)));
    // The driver's sizes and digits are wrong for SQLite and are not used.
    expectTypes(table,
                {
                    {"INTEGER", "9", "10", "INTEGER", "", "", "", "INTEGER"},
                    {"NUMERIC(10,2)", "3", "10", "NUMERIC", "", "10", "2", "NUMERIC(10,2)"},
                    {"DECIMAL( 12 , 3 )", "3", "10", "DECIMAL", "", "12", "3", "DECIMAL(12,3)"},
                    {"VARCHAR(80)", "80", "10", "VARCHAR", "80", "", "", "VARCHAR(80)"},
                    {"varchar(20)", "20", "10", "VARCHAR", "20", "", "", "VARCHAR(20)"},
                    {"CHAR(2)", "2", "10", "CHAR", "2", "", "", "CHAR(2)"},
                    {"CHARACTER VARYING(9)", "9", "10", "VARCHAR", "9", "", "", "VARCHAR(9)"},
                    {"TEXT", "0", "10", "TEXT", "", "", "", "TEXT"},
                    {"VARCHAR", "255", "10", "VARCHAR", "", "", "", "VARCHAR"},
                    // A declared type the grammar lacks stays as written.
                    {"UNSIGNED BIG INT", "9", "10", "UNSIGNED BIG INT", "", "", "", ""},
                    {"MONEY(5)", "5", "10", "MONEY(5)", "", "", "", ""},
                });
}

// Only indexes made by a CREATE INDEX statement may be read. SQLite also makes indexes by itself
// for UNIQUE and primary key constraints; these come back with the table, so scripting them as
// well would make them twice.
TEST_F(SQLiteCatalogueTest, IndexesAreTheMadeOnesWithTheirRealOrder)
{
    struct Case {
        char const* table;
        QStringList indexes; // name:unique:column order,...
    } const cases[] = {
        {"sale", {QStringLiteral("sale_by_amount:0:amount DESC,id ASC")}},
        // The UNIQUE column's and the primary key's indexes are not scripted ones.
        {"employee", {QStringLiteral("employee_surname:0:surname ASC")}},
        {"customer", {QStringLiteral("customer_name:1:name ASC")}},
        {"region", {}},
    };
    // doLoadIndexs is called on its own here, without the full doLoad, so the table first gets its
    // columns by name. For region the load must still return true, though it finds no index.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.table);
        PMTableNormal* table = project.model->getNewTable(QPoint(0, 0));
        table->setName(QString::fromUtf8(c.table));
        for (QString const& column : rowsOf(&connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                            {QString::fromUtf8(c.table)}))
            table->getNewColumn()->setName(column);
        ASSERT_TRUE(table->doLoadIndexs(&connection, QString(), QString(), QString::fromUtf8(c.table)));
        // Each index is packed into one text so that a single comparison covers name, uniqueness,
        // column order and direction. An index that is not unique, on amount descending and then
        // id ascending, gives "sale_by_amount:0:amount DESC,id ASC".
        QStringList found;
        for (MVCModel* object : table->getModels(QString(), QString(), QStringLiteral("PMIndex"), -1)) {
            auto* index = static_cast<PMIndex*>(object);
            QStringList columns;
            for (MVCModel* part : index->getModels(QString(), QString(), QStringLiteral("PMIndexColumn"), -1))
                columns << part->getName() + QLatin1Char(' ') + static_cast<PMIndexColumn*>(part)->getOrder();
            found << index->getName() + (index->getUnique() ? QStringLiteral(":1:") : QStringLiteral(":0:")) +
                         columns.join(QLatin1Char(','));
        }
        EXPECT_EQ(found, c.indexes);
    }
}

// Here doLoad does the whole job from a name alone, while the tests above call the single steps.
// It must set the object's name as well as its columns, indexes or definition.
TEST_F(SQLiteCatalogueTest, WholeObjectsLoadThroughTheModulesReaders)
{
    PMTableNormal* sale = project.model->getNewTable(QPoint(0, 0));
    ASSERT_TRUE(sale->doLoad(&connection, QStringLiteral("sale")));
    // The expected list also fixes the column order, and its types carry the arguments of the
    // declaration: DECIMAL(12,3) shows that the declared text was used.
    EXPECT_EQ(columnTypes(sale), (QStringList{QStringLiteral("id INTEGER"), QStringLiteral("country CHAR(2)"),
                                              QStringLiteral("area INTEGER"), QStringLiteral("number INTEGER"),
                                              QStringLiteral("customer_id INTEGER"),
                                              QStringLiteral("amount DECIMAL(12,3)")}));
    EXPECT_EQ(indexNames(sale), QStringList{QStringLiteral("sale_by_amount")});
    PMTableNormal* employee = project.model->getNewTable(QPoint(0, 0));
    ASSERT_TRUE(employee->doLoad(&connection, QStringLiteral("employee")));
    EXPECT_EQ(indexNames(employee), QStringList{QStringLiteral("employee_surname")});

    PMView* staff = project.model->getNewView(QPoint(0, 0));
    ASSERT_TRUE(staff->doLoad(&connection, QStringLiteral("staff")));
    EXPECT_EQ(staff->getName(), QStringLiteral("staff"));
    // The model lays the text out its own way (a break after each comma).
    EXPECT_TRUE(staff->getDef().simplified().startsWith(QLatin1String("CREATE VIEW staff (person, manager) AS SELECT")))
        << staff->getDef().toStdString();
    // Unlike staff, big_sale has no column list, so its script goes straight from the name to AS
    // and the query follows on a new line.
    PMView* big = project.model->getNewView(QPoint(0, 0));
    ASSERT_TRUE(big->doLoad(&connection, QStringLiteral("big_sale")));
    EXPECT_TRUE(big->getSQLCreate(false).startsWith(QLatin1String("CREATE VIEW big_sale AS\n")))
        << big->getSQLCreate(false).toStdString();

    PMTrigger* trigger = project.model->getNewTrigger();
    ASSERT_TRUE(trigger->doLoad(&connection, QStringLiteral("sale_check")));
    EXPECT_EQ(trigger->getName(), QStringLiteral("sale_check"));
}

// ---- PostgreSQL ----------------------------------------------------------------

class PostgreSQLCatalogueTest : public ::testing::Test {
protected:
    // Without a server the test is skipped rather than failed, and the skip leaves SetUp before
    // anything is created. The database name is "rev_" and at most 50 letters of the test's name
    // in lower case, 54 at most, which stays under PostgreSQL's limit of 63 bytes. A 51 letter
    // test name loses its last letter, so two long names must differ before that point.
    void SetUp() override
    {
        server = postgresqlServer();
        if (!server.available())
            GTEST_SKIP() << "no PostgreSQL server";
        // A database of each test's own: ctest runs the tests side by side.
        database = QStringLiteral("rev_") +
                   QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower().left(50);
        QString problem;
        connectionString = makeReversePostgreSQL(server, database, &problem);
        ASSERT_FALSE(connectionString.isEmpty()) << problem.toStdString();
        ASSERT_TRUE(connection.open(connectionString)) << connection.getLastError().toStdString();
        ASSERT_NE(project.model, nullptr);
    }

    // Gives the first row, or a null text if there is none. Tests read a definition before and
    // after running a script; an object that did not come back gives an empty text or an error
    // message, which differs from the definition read before.
    QString definitionOf(QString const& sql, QStringList const& parameters)
    {
        QStringList const rows = rowsOf(&connection, sql, parameters);
        return rows.isEmpty() ? QString() : rows.first();
    }

    // As in the SQLite fixture, the modules must be there before the project is made from one of
    // them.
    Modules modules;
    PostgreSQLServer server;
    QString database;
    QString connectionString;
    QTODBCConnection connection;
    Project project{QStringLiteral("postgresql")};
};

// Names are given with their schema, public included, and come sorted by schema and name.
// Functions and procedures are listed apart, so stock.clear_region must not turn up among the
// functions.
TEST_F(PostgreSQLCatalogueTest, NameReadersListTheUserSchemasObjects)
{
    // A function of an extension is not the user's.
    ASSERT_TRUE(server.psql(QStringLiteral("CREATE EXTENSION IF NOT EXISTS plpgsql;"), database).ok());
    PMModel* model = project.model;
    EXPECT_EQ(model->getFunctionNames(&connection),
              (QStringList{QStringLiteral("public.touch"), QStringLiteral("sales.check_amount"),
                           QStringLiteral("sales.order_total")}));
    EXPECT_EQ(model->getProcedureNames(&connection), QStringList{QStringLiteral("stock.clear_region")});
    EXPECT_EQ(model->getSequenceNames(&connection),
              (QStringList{QStringLiteral("sales.order_no"), QStringLiteral("stock.lot_no")}));
    EXPECT_EQ(model->getTriggerNames(&connection),
              (QStringList{QStringLiteral("public.employee_touch"), QStringLiteral("sales.orders_check")}));
    // An identity column's own sequence comes with its table.
    ASSERT_TRUE(server.psql(QStringLiteral("CREATE TABLE public.numbered (n integer GENERATED ALWAYS AS IDENTITY);"),
                            database)
                    .ok());
    // PostgreSQL makes a sequence behind the identity column of the new table. The list must stay
    // as it was, because a script that creates the table makes that sequence again.
    EXPECT_EQ(model->getSequenceNames(&connection),
              (QStringList{QStringLiteral("sales.order_no"), QStringLiteral("stock.lot_no")}));
}

// The start text checks how the loaded definition is written, with the schema in the name; the
// definition query then asks the server itself, so the comparison does not depend on the model's
// own reading.
TEST_F(PostgreSQLCatalogueTest, StoredCodeAndTriggersScriptBackAsTheServerHoldsThem)
{
    struct Case {
        ObjectType kind;
        char const* name;
        char const* definitionQuery;
        char const* start;
    } const cases[] = {
        // Triggers first: dropping a function drops the triggers that call it.
        {ObjectTrigger, "sales.orders_check",
         "SELECT pg_get_triggerdef(oid) FROM pg_trigger WHERE tgname = 'orders_check'",
         "CREATE TRIGGER orders_check BEFORE INSERT OR UPDATE ON sales.orders"},
        {ObjectTrigger, "public.employee_touch",
         "SELECT pg_get_triggerdef(oid) FROM pg_trigger WHERE tgname = 'employee_touch'",
         "CREATE TRIGGER employee_touch BEFORE UPDATE ON public.employee"},
        {ObjectFunction, "sales.order_total",
         "SELECT pg_get_functiondef('sales.order_total'::regproc)",
         "CREATE OR REPLACE FUNCTION sales.order_total(customer integer)"},
        {ObjectFunction, "sales.check_amount", "SELECT pg_get_functiondef('sales.check_amount'::regproc)",
         "CREATE OR REPLACE FUNCTION sales.check_amount()"},
        {ObjectProcedure, "stock.clear_region", "SELECT pg_get_functiondef('stock.clear_region'::regproc)",
         "CREATE OR REPLACE PROCEDURE stock.clear_region(IN country_code character)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The three kinds share this base class, so one loop can load, drop and create them alike
        // once the right factory has been called.
        PMStoredCode* code = nullptr;
        if (c.kind == ObjectFunction)
            code = project.model->getNewFunction();
        else if (c.kind == ObjectProcedure)
            code = project.model->getNewProcedure();
        else
            code = project.model->getNewTrigger();
        ASSERT_TRUE(code->doLoad(&connection, QString::fromUtf8(c.name)));
        EXPECT_EQ(code->getName(), QString::fromUtf8(c.name));
        EXPECT_TRUE(code->getDef().startsWith(QString::fromUtf8(c.start))) << code->getDef().toStdString();
        // This must be read before the drop; afterwards only the copy made from the model is left
        // to compare with.
        QString const before = definitionOf(QString::fromUtf8(c.definitionQuery), {});
        // Dropped and made again from the model, the server holds the same definition.
        ToolRun const run = server.psql(code->getSQLDrop(false) + code->getSQLCreate(false),
                                        database);
        ASSERT_TRUE(run.ok()) << run.errors.toStdString();
        EXPECT_EQ(definitionOf(QString::fromUtf8(c.definitionQuery), {}), before);
    }
    // Loading must fail for a name that does not exist, and also for a name that exists as another
    // kind of routine.
    EXPECT_FALSE(project.model->getNewFunction()->doLoad(&connection, QStringLiteral("sales.no_such")));
    // A procedure is not read as a function.
    EXPECT_FALSE(project.model->getNewFunction()->doLoad(&connection, QStringLiteral("stock.clear_region")));
}

// Here the driver's numbers do count, but only for types that take arguments. varchar with size 80
// gives length 80, and numeric with size 12 and no digits gives numeric(12,0), while the size 10
// of int4 is dropped. A timestamp with 6 digits is the default and is written plain; with 3 digits
// it becomes timestamp(3).
TEST_F(PostgreSQLCatalogueTest, DriverTypeNamesBecomeTheGrammarsTypes)
{
    auto* table = static_cast<PostgreSQLTable*>(project.model->getNewTable(QPoint(0, 0)));
    expectTypes(table,
                {
                    {"int4", "10", "0", "integer", "", "", "", "integer"},
                    {"int2", "5", "0", "smallint", "", "", "", "smallint"},
                    {"int8", "19", "0", "bigint", "", "", "", "bigint"},
                    {"varchar", "80", "", "character varying", "80", "", "", "character varying(80)"},
                    {"bpchar", "4", "", "character", "4", "", "", "character(4)"},
                    {"numeric", "10", "2", "numeric", "", "10", "2", "numeric(10,2)"},
                    {"numeric", "12", "", "numeric", "", "12", "0", "numeric(12,0)"},
                    {"bool", "5", "0", "boolean", "", "", "", "boolean"},
                    {"float8", "17", "0", "double precision", "", "", "", "double precision"},
                    {"float4", "9", "0", "real", "", "", "", "real"},
                    {"text", "8190", "", "text", "", "", "", "text"},
                    {"date", "10", "", "date", "", "", "", "date"},
                    {"timestamp", "26", "6", "timestamp", "", "", "", "timestamp"},
                    {"timestamp", "23", "3", "timestamp", "", "3", "", "timestamp(3)"},
                    {"bit", "3", "", "bit", "3", "", "", "bit(3)"},
                    // An array type keeps the server's own name for it.
                    {"_int4", "255", "", "_int4", "", "", "", ""},
                });
    // What the driver reports for the fixture's columns, through the hook.
    QStringList types;
    // The second half takes its input from the live driver instead of fixed texts. The numbers
    // used below are the positions in ODBC's column catalogue: 4 is the column name, 6 the type
    // name, 7 the size and 9 the decimal digits.
    QTODBCStatement statement(&connection);
    ASSERT_TRUE(QTODBCStatement::isSuccess(
        statement.doColumns(QString(), QStringLiteral("sales"), QStringLiteral("customer"))));
    while (QTODBCStatement::isSuccess(statement.doFetch())) {
        // The table still holds the columns from the fixed cases, so the results are gathered in a
        // separate list instead of being read back with columnTypes.
        PMColumn* column = table->getNewColumn();
        column->setName(statement.getText(4));
        table->setCatalogueDataType(column, statement.getText(6), statement.getText(7), statement.getText(9));
        types << column->getName() + QLatin1Char(' ') + column->getDataTypeWithArgs();
    }
    EXPECT_EQ(types, (QStringList{QStringLiteral("id integer"), QStringLiteral("name character varying(80)"),
                                  QStringLiteral("code character(4)"), QStringLiteral("credit numeric(10,2)"),
                                  QStringLiteral("active boolean"), QStringLiteral("rating double precision"),
                                  QStringLiteral("small smallint"), QStringLiteral("big bigint"),
                                  QStringLiteral("joined date"), QStringLiteral("seen timestamp"),
                                  QStringLiteral("note text")}));
}

// The driver gives a size even for a numeric or varchar declared without one, so the exact
// declaration is read from the server. One half of the test checks that reading, the other checks
// how the text is put into a column.
TEST_F(PostgreSQLCatalogueTest, DeclaredTypesAreExactWhereTheDriverReportsDefaults)
{
    ASSERT_TRUE(server.psql(QStringLiteral("CREATE DOMAIN public.amount AS numeric(8,2);\n"
                                           "CREATE TABLE public.typed (a numeric, b varchar, c timestamp(3), "
                                           "d time with time zone, e integer[], f public.amount, g numeric(28,6), "
                                           "h bit varying(5), i timestamptz);"),
                            database)
                    .ok());
    // The map goes from column name to declared type. The array column e is missing from the
    // expected map on purpose, so a caller that finds no entry has to keep the type the driver
    // gave. The domain column f gives the domain's name, not the numeric(8,2) beneath it.
    QHash<QString, QString> const declared = PostgreSQLTable::getDeclaredTypes(
        &connection, QStringLiteral("public"), QStringLiteral("typed"), QStringLiteral("public"));
    QHash<QString, QString> const expected = {
        {QStringLiteral("a"), QStringLiteral("numeric")},
        {QStringLiteral("b"), QStringLiteral("character varying")},
        {QStringLiteral("c"), QStringLiteral("timestamp(3) without time zone")},
        {QStringLiteral("d"), QStringLiteral("time with time zone")},
        {QStringLiteral("f"), QStringLiteral("amount")},
        {QStringLiteral("g"), QStringLiteral("numeric(28,6)")},
        {QStringLiteral("h"), QStringLiteral("bit varying(5)")},
        {QStringLiteral("i"), QStringLiteral("timestamp with time zone")},
    };
    EXPECT_EQ(declared, expected);
    // With an empty schema the table is still found, here in public, the schema given as the last
    // argument.
    EXPECT_TRUE(PostgreSQLTable::getDeclaredTypes(&connection, QString(), QStringLiteral("employee"),
                                                  QStringLiteral("public"))
                    .contains(QStringLiteral("surname")));

    // The server's long names are turned into the forms the grammar writes. "timestamp(3) without
    // time zone" loses its ending and keeps the 3, and "timestamp with time zone" becomes
    // timestamptz. A numeric without arguments must stay without them.
    struct Case {
        char const* declared;
        char const* withArgs;
    } const cases[] = {
        {"numeric", "numeric"},
        {"numeric(28,6)", "numeric(28,6)"},
        {"character varying", "character varying"},
        {"character varying(80)", "character varying(80)"},
        {"timestamp(3) without time zone", "timestamp(3)"},
        {"timestamp without time zone", "timestamp"},
        {"timestamp with time zone", "timestamptz"},
        {"time with time zone", "timetz"},
        {"double precision", "double precision"},
        {"bit varying(5)", "bit varying(5)"},
    };
    PMTableNormal* table = project.model->getNewTable(QPoint(0, 0));
    for (Case const& c : cases) {
        PMColumn* column = table->getNewColumn();
        PostgreSQLTable::setDeclaredDataType(column, QString::fromUtf8(c.declared));
        EXPECT_EQ(column->getDataTypeWithArgs(), QString::fromUtf8(c.withArgs)) << c.declared;
    }
    // A domain's name stays the type: the domain's own reading comes with its kind.
    PMColumn* column = table->getNewColumn();
    PostgreSQLTable::setDeclaredDataType(column, QStringLiteral("amount"));
    EXPECT_EQ(column->getDataType(), QStringLiteral("amount"));
}

// The name is set apart from loading the definition, as doLoadDefinition is one step of a full
// load. The view is then dropped and made again on the server, and must give the same text as
// before.
TEST_F(PostgreSQLCatalogueTest, ViewsScriptBackAsTheServerHoldsThem)
{
    for (char const* name : {"sales.big_order", "public.staff"}) {
        SCOPED_TRACE(name);
        auto* view = static_cast<PostgreSQLView*>(project.model->getNewView(QPoint(0, 0)));
        view->setName(QString::fromUtf8(name));
        ASSERT_TRUE(view->doLoadDefinition(&connection, QString::fromUtf8(name)));
        // The name is bound as text and turned into an object by the cast to regclass, so the same
        // query serves both views, with their schemas.
        QString const query = QStringLiteral("SELECT pg_get_viewdef(?::regclass, true)");
        QString const before = definitionOf(query, {QString::fromUtf8(name)});
        ToolRun const run = server.psql(view->getSQLDrop(false) + view->getSQLCreate(false), database);
        ASSERT_TRUE(run.ok()) << run.errors.toStdString() << view->getSQLCreate(false).toStdString();
        EXPECT_EQ(definitionOf(query, {QString::fromUtf8(name)}), before);
    }
    // sales.orders exists but is a table, so this checks that the kind is looked at and not just
    // the name.
    auto* missing = static_cast<PostgreSQLView*>(project.model->getNewView(QPoint(0, 0)));
    EXPECT_FALSE(missing->doLoadDefinition(&connection, QStringLiteral("sales.orders")));
}

// The table made here has types without arguments, where the driver's sizes would mislead: b must
// be read as plain character varying, with no length. The array column falls back to the server's
// name, _int4.
TEST_F(PostgreSQLCatalogueTest, WholeObjectsLoadThroughTheModulesReaders)
{
    ASSERT_TRUE(server.psql(QStringLiteral("CREATE TABLE sales.typed (a numeric, b varchar, c timestamp(3), e integer[]);"),
                            database)
                    .ok());
    PMTableNormal* typed = project.model->getNewTable(QPoint(0, 0));
    ASSERT_TRUE(typed->doLoad(&connection, QStringLiteral("sales.typed")));
    EXPECT_EQ(typed->getName(), QStringLiteral("sales.typed"));
    EXPECT_EQ(columnTypes(typed), (QStringList{QStringLiteral("a numeric"), QStringLiteral("b character varying"),
                                               QStringLiteral("c timestamp(3)"), QStringLiteral("e _int4")}));
    PMTableNormal* orders = project.model->getNewTable(QPoint(0, 0));
    // A name of three parts is accepted for loading, but the database part is dropped: the object
    // is called sales.orders, and its script names it that way too.
    ASSERT_TRUE(orders->doLoad(&connection, database + QStringLiteral(".sales.orders")));
    EXPECT_EQ(orders->getName(), QStringLiteral("sales.orders"));
    EXPECT_TRUE(orders->getSQLCreate(false).startsWith(QLatin1String("CREATE TABLE sales.orders (")));
    EXPECT_EQ(columnTypes(orders).last(), QStringLiteral("amount numeric(12,3)"));

    PMView* view = project.model->getNewView(QPoint(0, 0));
    ASSERT_TRUE(view->doLoad(&connection, QStringLiteral("sales.big_order")));
    EXPECT_EQ(view->getName(), QStringLiteral("sales.big_order"));
    EXPECT_TRUE(view->getDef().contains(QLatin1String("amount > 1000"))) << view->getDef().toStdString();
}

// A foreign key over several columns gives several catalogue rows, while its actions belong to the
// key as a whole. The first call for a key must read them and return true; later calls must return
// false and change nothing.
TEST_F(PostgreSQLCatalogueTest, ReferentialActionsAreReadOncePerKey)
{
    // An empty action means that the key's getter must return an empty text, not the words NO
    // ACTION. The last case has an empty schema and must still find its table.
    struct Case {
        char const* schema;
        char const* table;
        char const* key;
        char const* onDelete;
        char const* onUpdate;
        bool deferrable;
        bool deferred;
    } const cases[] = {
        {"sales", "orders", "orders_store_fk", "CASCADE", "RESTRICT", false, false},
        {"sales", "orders", "orders_customer_fk", "SET NULL", "", true, true},
        {"stock", "store", "store_country_area_fkey", "", "CASCADE", false, false},
        {"", "employee", "employee_boss_fkey", "", "", false, false},
    };
    PMTableNormal* child = project.model->getNewTable(QPoint(0, 0));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.key);
        // The call below is given the reference but not the key, so the two have to be linked in
        // both directions first, and the key needs its name, by which the server's constraint is
        // found.
        PMReference* reference = project.model->getNewReference(QPoint(0, 0));
        PMKey* key = child->getNewKey();
        key->setName(QString::fromUtf8(c.key));
        key->doUsesAdd(reference);
        reference->doUsedByAdd(key);
        QString schema = QString::fromUtf8(c.schema);
        QString table = QString::fromUtf8(c.table);
        QString parentSchema;
        QString parentTable;
        EXPECT_TRUE(project.model->doLoadReferencesOptions(&connection, reference, schema, table, parentSchema,
                                                           parentTable));
        EXPECT_EQ(key->getOnDelete(), QString::fromUtf8(c.onDelete));
        EXPECT_EQ(key->getOnUpdate(), QString::fromUtf8(c.onUpdate));
        EXPECT_EQ(key->getDeferrable(), c.deferrable);
        EXPECT_EQ(key->getDeferred(), c.deferred);
        // The next row of the same key does not read it again.
        key->setOnDelete(QStringLiteral("SET DEFAULT"));
        // None of the cases expects SET DEFAULT, so it serves as a mark: if the second call read
        // the server again, the mark would be overwritten and the next check would fail.
        EXPECT_FALSE(project.model->doLoadReferencesOptions(&connection, reference, schema, table, parentSchema,
                                                            parentTable));
        EXPECT_EQ(key->getOnDelete(), QStringLiteral("SET DEFAULT"));
    }
    // A key the server does not hold leaves the options alone.
    PMReference* reference = project.model->getNewReference(QPoint(0, 0));
    PMKey* key = child->getNewKey();
    key->setName(QStringLiteral("no_such_fk"));
    key->doUsesAdd(reference);
    reference->doUsedByAdd(key);
    QString schema = QStringLiteral("sales");
    QString table = QStringLiteral("orders");
    QString none;
    EXPECT_FALSE(project.model->doLoadReferencesOptions(&connection, reference, schema, table, none, none));
    EXPECT_EQ(key->getOnDelete(), QString());
}

// Scripts are built from objects made by hand, so this runs without a server. In PostgreSQL a
// point separates schema and name and each part is quoted only if it needs it: for capitals, since
// unquoted names are folded to lower case, for a space, or for a reserved word. Of three parts the
// first is dropped, so test.sales.orders is written as sales.orders.
TEST(QualifiedScriptNames, SchemaAndNameAreQuotedEachForItself)
{
    Modules modules;
    struct Case {
        char const* module;
        char const* name;
        char const* written;
    } const cases[] = {
        {"postgresql", "sales.orders", "sales.orders"},
        {"postgresql", "Sales.Order Lines", "\"Sales\".\"Order Lines\""},
        {"postgresql", "test.sales.orders", "sales.orders"},
        {"postgresql", "A_B", "\"A_B\""},
        {"postgresql", "orders", "orders"},
        {"postgresql", "public.select", "public.\"select\""},
        // SQLite has no schemas here: a point is part of the name.
        {"sqlite", "sales.orders", "\"sales.orders\""},
        {"sqlite", "A_B", "A_B"},
    };
    // The project is made anew for each case because the module, and with it the quoting, can
    // change from one case to the next.
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.name);
        Project project{QString::fromUtf8(c.module)};
        ASSERT_NE(project.model, nullptr);
        QString const name = QString::fromUtf8(c.name);
        QString const written = QString::fromUtf8(c.written);
        bool const postgresql = QLatin1String(c.module) == QLatin1String("postgresql");
        PMTableNormal* parent = project.model->getNewTable(QPoint(0, 0));
        parent->setName(name);
        PMColumn* id = parent->getNewColumn();
        id->setName(QStringLiteral("id"));
        id->setDataType(QStringLiteral("integer"));
        // The index is there so that the script names the table a second time, after ON. Both
        // places must be written the same way, or the index would be made on another table or on
        // none.
        PMIndex* index = parent->getNewIndex();
        index->setName(QStringLiteral("by_id"));
        index->getNewIndexColumn()->setName(QStringLiteral("id"));
        QString const create = parent->getSQLCreate(false);
        EXPECT_TRUE(create.contains(QStringLiteral("CREATE TABLE ") + written + QStringLiteral(" ("))) << create.toStdString();
        EXPECT_TRUE(create.contains(QStringLiteral("INDEX by_id ON ") + written + QStringLiteral(" ("))) << create.toStdString();
        EXPECT_TRUE(parent->getSQLDrop(false).startsWith(QStringLiteral("DROP TABLE IF EXISTS ") + written));
        PMView* view = project.model->getNewView(QPoint(0, 0));
        view->setName(name);
        view->setDef(QStringLiteral("SELECT 1"));
        EXPECT_TRUE(view->getSQLCreate(false).startsWith(QStringLiteral("CREATE VIEW ") + written + QStringLiteral(" AS")))
            << view->getSQLCreate(false).toStdString();
        // The kinds below are checked for PostgreSQL alone; the SQLite cases end with the table
        // and the view.
        if (!postgresql)
            continue;
        // The list's type is spelled out because the three factories return different pointer
        // types, from which the compiler could not work out a common one.
        for (MVCModel* object : std::initializer_list<MVCModel*>{project.model->getNewSequence(),
                                                                 project.model->getNewFunction(),
                                                                 project.model->getNewProcedure()}) {
            object->setName(name);
            QString const drop = object->getSQLDrop(false);
            EXPECT_TRUE(drop.contains(QStringLiteral(" IF EXISTS ") + written + QStringLiteral(" CASCADE")))
                << drop.toStdString();
        }
        PMSequence* sequence = project.model->getNewSequence();
        sequence->setName(name);
        EXPECT_EQ(sequence->getSQLCreate(false), QStringLiteral("CREATE SEQUENCE IF NOT EXISTS ") + written +
                                                     QStringLiteral(";\n\n"));
        // A trigger's own name cannot be qualified: its table is.
        PMTrigger* trigger = project.model->getNewTrigger();
        trigger->setName(QStringLiteral("sales.orders_check"));
        trigger->setDef(QStringLiteral("CREATE TRIGGER orders_check BEFORE INSERT ON sales.orders FOR EACH ROW "
                                       "EXECUTE FUNCTION sales.f()"));
        EXPECT_EQ(trigger->getSQLDrop(false),
                  QStringLiteral("DROP TRIGGER IF EXISTS orders_check ON sales.orders;\n"));
    }
}

} // namespace
