/*
 * Drives QTODBCConnection and QTODBCStatement against real databases: a SQLite file made afresh
 * for a test, and a PostgreSQL schema when a server is available. A test opens the connection,
 * creates tables through exec, then prepares, binds, executes and fetches with one statement, or
 * asks the catalogue calls for tables and columns. The checks cover literal names, NULL, bound
 * data, long Unicode text, passwords in error texts, and statements that outlive their connection.
 * Statements take a pointer to the connection, so the order of closing and destroying matters.
 */
#include "QTODBCConnection.h"
#include "QTODBCStatement.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A SQLite database in a temporary folder, opened through the ODBC driver.
class SQLAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open connection.
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(connection.open(connectionString())) << connection.getLastError().toStdString();
    }

    QString connectionString() const
    {
        return QStringLiteral("Driver=SQLite3;Database=") + folder.filePath(QStringLiteral("test.db"));
    }

    // Runs statements that return no rows.
    void exec(QStringList const& statements)
    {
        // One statement runs the whole list, preparing each text anew. A fatal failure leaves this
        // helper and skips the remaining statements, but the calling test goes on.
        QTODBCStatement statement(&connection);
        for (QString const& sql : statements) {
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(sql))) << sql.toStdString();
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()))
                << sql.toStdString() << ": " << statement.getLastError().toStdString();
        }
    }

public:
    // Gives the PostgreSQL tests access to column, which is protected here, since their fixture
    // does not derive from this one.
    static QStringList columnOf(QTODBCStatement* statement, int n) { return column(statement, n); }

protected:
    // Column n of every row of the current result, ending with the fetch code.
    static QStringList column(QTODBCStatement* statement, int n, short* last = nullptr)
    {
        QStringList values;
        short rc;
        // The code is stored before it is tested, so after the loop rc holds the one that ended
        // it: NoData after the last row, or a failure. A caller that passes no last sees just a
        // shorter list in either case.
        while (QTODBCStatement::isSuccess(rc = statement->doFetch()))
            values.append(statement->getText(n));
        if (last)
            *last = rc;
        return values;
    }

    // The folder comes before the connection, so the connection is destroyed first and the
    // database file is no longer in use when the folder is removed.
    QTemporaryDir folder;
    QTODBCConnection connection;
};

// The connection text may contain %1, which the test replaces with a path in a folder that does
// not exist.
struct OpenCase {
    char const* label;
    char const* connection;
};

// Driver messages can quote the connection text, so the password must be missing from the error
// wherever it stood: at the end or, in the last case, at the front.
TEST(SQLAccessOpen, AFailedOpenSaysWhyWithoutThePassword)
{
    QTemporaryDir folder;
    QString const missing = folder.filePath(QStringLiteral("no/such/folder/x.db"));
    OpenCase const cases[] = {
        {"missing driver", "Driver=NoSuchDriverHere;Database=x.db;Uid=u;Pwd=Secret-9731"},
        {"bad path", "Driver=SQLite3;Database=%1;Uid=u;Pwd=Secret-9731"},
        {"password first", "Pwd=Secret-9731;Driver=SQLite3;Database=%1"},
    };
    for (OpenCase const& c : cases) {
        SCOPED_TRACE(c.label);
        QTODBCConnection connection;
        QString text = QString::fromLatin1(c.connection);
        // The first case has no %1, and calling arg on it would print a warning about a missing
        // argument.
        if (text.contains(QStringLiteral("%1")))
            text = text.arg(missing);
        EXPECT_FALSE(connection.open(text));
        EXPECT_FALSE(connection.isOpen());
        QString const error = connection.getLastError();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(QStringLiteral("Secret-9731"))) << error.toStdString();
    }
    // The failed open must not have created the database file or the folders above it.
    EXPECT_FALSE(QFile::exists(missing));
}

// The expected parts are plain C strings; an empty one means that the part is absent from the
// text.
struct FilterCase {
    char const* text;
    char const* catalogue;
    char const* schema;
    char const* name;
};

// Parts are counted from the right while there are at most three: N is a name, S.N a schema and a
// name. With more dots the first two split and the rest stays in the name, so C.S.N.x gives the
// name N.x.
TEST(SQLAccessFilter, QualifiedNamesSplitIntoCatalogueSchemaAndName)
{
    FilterCase const cases[] = {
        {"N", "", "", "N"},
        {"S.N", "", "S", "N"},
        {"C.S.N", "C", "S", "N"},
        {"C..N", "C", "", "N"},
        {"", "", "", ""},
        {"C.S.N.x", "C", "S", "N.x"},
    };
    for (FilterCase const& c : cases) {
        SCOPED_TRACE(c.text);
        // Prefilled with a mark that no case expects, so a part that getParsedFilter leaves
        // unwritten shows up as a failure.
        QString catalogue = QStringLiteral("?"), schema = QStringLiteral("?"), name = QStringLiteral("?");
        QTODBCStatement::getParsedFilter(QTODBCFilter(QString::fromLatin1(c.text)), &catalogue, &schema, &name);
        EXPECT_EQ(catalogue.toStdString(), c.catalogue);
        EXPECT_EQ(schema.toStdString(), c.schema);
        EXPECT_EQ(name.toStdString(), c.name);
        // Any part may be left out.
        QString only;
        QTODBCStatement::getParsedFilter(QTODBCFilter(QString::fromLatin1(c.text)), nullptr, nullptr, &only);
        EXPECT_EQ(only.toStdString(), c.name);
    }
}

TEST_F(SQLAccessTest, PatternCharactersInNamesAreTakenLiterally)
{
    // Names come in pairs in which the first, read as a search pattern, would also match the
    // second: _ stands for one character, so A_B fits AXB, and % for a run of them, so P%Q fits
    // PXYQ.
    exec({QStringLiteral("CREATE TABLE \"A_B\" (a1 INTEGER, a2 TEXT)"),
          QStringLiteral("CREATE TABLE \"AXB\" (x1 INTEGER)"),
          QStringLiteral("CREATE TABLE \"P%Q\" (p1 INTEGER)"),
          QStringLiteral("CREATE TABLE \"PXYQ\" (y1 INTEGER)")});
    // An empty column list means that no such table exists. A% is such a case, though as a pattern
    // it would find A_B and AXB.
    struct Case {
        char const* table;
        QStringList columns;
    };
    Case const cases[] = {
        {"A_B", {QStringLiteral("a1"), QStringLiteral("a2")}},
        {"AXB", {QStringLiteral("x1")}},
        {"P%Q", {QStringLiteral("p1")}},
        {"A%", {}},
    };
    // The same statement serves all the catalogue calls, so each new call has to replace the
    // result of the one before.
    QTODBCStatement statement(&connection);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.table);
        QString const table = QString::fromLatin1(c.table);
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doTables(QString(), QString(), table, QString())));
        // Column 3 of the tables result is the table name; column 4 of the columns result, read
        // below, is the column name.
        QStringList const tables = column(&statement, 3);
        EXPECT_EQ(tables, c.columns.isEmpty() ? QStringList() : QStringList{table});
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doColumns(QString(), QString(), table)));
        EXPECT_EQ(column(&statement, 4), c.columns);
    }
    // An empty name is NULL: every table.
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doTables(QString(), QString(), QString(), QString())));
    EXPECT_EQ(column(&statement, 3).size(), 4);
}

TEST_F(SQLAccessTest, NullReadsAsTheEmptyTextWithTheNullFlag)
{
    // Row 1 holds real NULLs and row 2 an empty string. Both texts read as empty, so only the flag
    // tells them apart. Row 3 holds the smallest value a short can take, which must not be
    // mistaken for NULL.
    exec({QStringLiteral("CREATE TABLE t (k INTEGER, s TEXT, n INTEGER)"),
          QStringLiteral("INSERT INTO t VALUES (1, NULL, NULL)"),
          QStringLiteral("INSERT INTO t VALUES (2, '', 7)"),
          QStringLiteral("INSERT INTO t VALUES (3, 'x', -32768)")});
    QTODBCStatement statement(&connection);
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(QStringLiteral("SELECT s, n, k FROM t ORDER BY k"))));
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()));
    struct Row {
        char const* text;
        bool textNull;
        short number;
        bool numberNull;
    };
    Row const rows[] = {{"", true, 0, true}, {"", false, 7, false}, {"x", false, -32768, false}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.number);
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doFetch()));
        // Starts as the opposite of the expected flag, so the first read has to write it: for row
        // 1 it starts false and must become true.
        bool null = !row.textNull;
        // Read twice and out of order: the row is read whole at fetch.
        EXPECT_EQ(statement.getShort(2, &null), row.number);
        EXPECT_EQ(null, row.numberNull);
        EXPECT_EQ(statement.getText(1, &null).toStdString(), row.text);
        EXPECT_EQ(null, row.textNull);
        EXPECT_EQ(statement.getText(1).toStdString(), row.text);
        EXPECT_EQ(statement.getShort(2, &null), row.number);
    }
    EXPECT_EQ(statement.doFetch(), QTODBCStatement::NoData);
    // Past the last row and beyond the columns, nothing is read.
    bool null = false;
    EXPECT_TRUE(statement.getText(1, &null).isEmpty());
    EXPECT_TRUE(null);
}

TEST_F(SQLAccessTest, BoundParametersStayData)
{
    // Table x is the bait: one of the values below would drop it if it were run as SQL instead of
    // stored.
    exec({QStringLiteral("CREATE TABLE x (v TEXT)"), QStringLiteral("CREATE TABLE t (k INTEGER, v TEXT)")});
    QStringList const values = {QStringLiteral("it's"), QStringLiteral("\"quoted\""),
                                QStringLiteral("'; drop table x; --"), QStringLiteral("?"), QString()};
    QTODBCStatement statement(&connection);
    // Prepared once and executed five times; each round binds both parameters again before it
    // executes.
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"))));
    for (int i = 0; i < values.size(); ++i) {
        // The key is bound as text. SQLite converts it to a number on storing because the column
        // is declared INTEGER, so ORDER BY k returns the rows in list order.
        statement.doBindText(1, QString::number(i));
        statement.doBindText(2, values[i]);
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute())) << statement.getLastError().toStdString();
    }
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(QStringLiteral("SELECT v FROM t WHERE v = ?"))));
    statement.doBindText(1, QStringLiteral("'; drop table x; --"));
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()));
    EXPECT_EQ(column(&statement, 1), QStringList{QStringLiteral("'; drop table x; --")});
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(QStringLiteral("SELECT v FROM t ORDER BY k"))));
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()));
    // A null QString equals an empty one, so the last value matches whether it was stored as NULL
    // or as an empty text.
    EXPECT_EQ(column(&statement, 1), values);
    // Table x is still listed, so the drop inside the bound text was never executed.
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doTables(QString(), QString(), QStringLiteral("x"), QString())));
    EXPECT_EQ(column(&statement, 3), QStringList{QStringLiteral("x")});
}

TEST_F(SQLAccessTest, LongAndNonASCIITextsRoundTrip)
{
    exec({QStringLiteral("CREATE TABLE t (k INTEGER, v TEXT)")});
    // Six UTF-16 units: four single characters and one surrogate pair.
    QString const pattern = QStringLiteral("ab\u00e9\u4e2d\U0001F600");
    // Lengths of 511, 512 and 513 lie just below, at and just above a power of two, where a text
    // read in pieces is most easily cut or doubled.
    QStringList values = {QStringLiteral("Gr\u00fc\u00dfe \u0416 \u4e2d\u6587 \U0001F600"),
                          QString(511, QLatin1Char('x')), QString(512, QLatin1Char('y')),
                          QString(513, QLatin1Char('z'))};
    // Surrogate pairs straddle the read buffer's edge somewhere in here.
    QString long1;
    // Stops after 500 repeats, at exactly 3000 units.
    while (long1.size() < 3000)
        long1 += pattern;
    values.append(long1);
    // The two pairs fill units 510 to 513, counted from 0, so a cut after 511 units falls inside
    // the first pair.
    values.append(QString(510, QLatin1Char('w')) + QStringLiteral("\U0001F600\U0001F600"));
    QTODBCStatement statement(&connection);
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"))));
    for (int i = 0; i < values.size(); ++i) {
        statement.doBindText(1, QString::number(i));
        statement.doBindText(2, values[i]);
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()));
    }
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(QStringLiteral("SELECT v FROM t ORDER BY k"))));
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()));
    QStringList const read = column(&statement, 1);
    // Fatal, because the loop below indexes both lists by the same i.
    ASSERT_EQ(read.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].size(), values[i].size());
        // Comparing inside EXPECT_TRUE keeps texts of up to 3000 units out of the failure message;
        // the size check above shows a truncation.
        EXPECT_TRUE(read[i] == values[i]);
    }
}

TEST_F(SQLAccessTest, AStatementOnAClosedConnectionAnswersAFailure)
{
    exec({QStringLiteral("CREATE TABLE t (k INTEGER)")});
    connection.close();
    EXPECT_FALSE(connection.isOpen());
    // Made after the close, so this statement never had a live connection. Every call must still
    // return a failure code, even execute and fetch with nothing prepared.
    QTODBCStatement statement(&connection);
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement.doTables(QString(), QString(), QStringLiteral("t"), QString())));
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement.doColumns(QString(), QString(), QStringLiteral("t"))));
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement.doPrimaryKeys(QString(), QString(), QStringLiteral("t"))));
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement.doStatistics(QString(), QString(), QStringLiteral("t"))));
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement.doPrepare(QStringLiteral("SELECT 1"))));
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement.doExecute()));
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement.doFetch()));
    EXPECT_FALSE(statement.getLastError().isEmpty());
    // A null connection is accepted by the constructor, and the calls answer as they do for a
    // closed one.
    QTODBCStatement none(nullptr);
    EXPECT_FALSE(QTODBCStatement::isSuccess(none.doProcedures()));
    EXPECT_FALSE(QTODBCStatement::isSuccess(none.doFetch()));
}

// A statement made while the connection was open outlives its close.
TEST_F(SQLAccessTest, AStatementWhoseConnectionClosesAnswersAFailure)
{
    exec({QStringLiteral("CREATE TABLE t (k INTEGER)")});
    // Held by pointer so that it can be destroyed further down, while the connection is open for
    // the second time.
    auto statement = std::make_unique<QTODBCStatement>(&connection);
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement->doTables(QString(), QString(), QStringLiteral("t"), QString())));
    connection.close();
    // The tables result was still unread when the connection closed; its rows must not be
    // available any more.
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement->doFetch()));
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement->doColumns(QString(), QString(), QStringLiteral("t"))));
    EXPECT_FALSE(statement->getLastError().isEmpty());
    // Opened again, the connection serves new statements; the old one stays closed.
    ASSERT_TRUE(connection.open(connectionString()));
    // A statement does not attach itself to the reopened connection, although the connection
    // object is the same; callers have to make a new one.
    EXPECT_FALSE(QTODBCStatement::isSuccess(statement->doColumns(QString(), QString(), QStringLiteral("t"))));
    QTODBCStatement fresh(&connection);
    EXPECT_TRUE(QTODBCStatement::isSuccess(fresh.doColumns(QString(), QString(), QStringLiteral("t"))));
    // Destroys the old statement while fresh exists on the new session, so its clean-up has to
    // cope with a connection that was closed and opened again.
    statement.reset();
    // A statement that outlives its connection object.
    auto other = std::make_unique<QTODBCConnection>();
    ASSERT_TRUE(other->open(connectionString()));
    // From the reset on, the pointer given to this statement dangles. Both the call below and the
    // statement's own destructor must manage without using it.
    QTODBCStatement orphan(other.get());
    other.reset();
    EXPECT_FALSE(QTODBCStatement::isSuccess(orphan.doTables(QString(), QString(), QString(), QString())));
}

// Tables in a schema of this process's own, dropped at the end.
class SQLAccessPostgreSQLTest : public ::testing::Test {
protected:
    // Without a server the tests are skipped on a developer's machine but fail where CI is "true",
    // so a build server cannot lose this coverage unnoticed.
    void SetUp() override
    {
        server = testsupport::postgresqlState();
        if (!server.available()) {
            if (qgetenv("CI") == "true")
                FAIL() << "no PostgreSQL test server";
            GTEST_SKIP() << "no PostgreSQL test server";
        }
        ASSERT_TRUE(connection.open(server.connection(QStringLiteral("test")))) << connection.getLastError().toStdString();
        exec({QStringLiteral("CREATE SCHEMA ") + schema});
    }
    // Runs even after SetUp failed or skipped, hence the check for an open connection. The results
    // are ignored, since the schema may not have been created. CASCADE removes the tables along
    // with it.
    void TearDown() override
    {
        if (connection.isOpen()) {
            QTODBCStatement statement(&connection);
            statement.doPrepare(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
            statement.doExecute();
        }
    }
    // The schema is not made the default one, so the statements passed in have to qualify their
    // table names with it.
    void exec(QStringList const& statements)
    {
        QTODBCStatement statement(&connection);
        for (QString const& sql : statements) {
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(sql))) << sql.toStdString();
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()))
                << sql.toStdString() << ": " << statement.getLastError().toStdString();
        }
    }

    testsupport::PostgreSQLState server;
    // The process number keeps runs that share a server apart: process 4242 uses odbc_4242. The
    // name is all lower case because PostgreSQL folds unquoted names, and the tests compare it
    // with what the catalogue returns.
    QString const schema = QStringLiteral("odbc_%1").arg(QCoreApplication::applicationPid());
    QTODBCConnection connection;
};

TEST_F(SQLAccessPostgreSQLTest, PatternCharactersInNamesAreTakenLiterally)
{
    // arg replaces a percent sign followed by a digit, so %1 becomes the schema while the %Q in
    // the table name stays.
    exec({QStringLiteral("CREATE TABLE %1.\"A_B\" (a1 integer, a2 text)").arg(schema),
          QStringLiteral("CREATE TABLE %1.\"AXB\" (x1 integer)").arg(schema),
          QStringLiteral("CREATE TABLE %1.\"P%Q\" (p1 integer)").arg(schema),
          QStringLiteral("CREATE TABLE %1.\"PXYQ\" (y1 integer)").arg(schema)});
    struct Case {
        char const* table;
        QStringList columns;
    };
    Case const cases[] = {
        {"A_B", {QStringLiteral("a1"), QStringLiteral("a2")}},
        {"AXB", {QStringLiteral("x1")}},
        {"P%Q", {QStringLiteral("p1")}},
    };
    QTODBCStatement statement(&connection);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.table);
        QString const table = QString::fromLatin1(c.table);
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doTables(QString(), schema, table, QString())));
        // One row and then NoData: the exact table is found, and the one that would fit it as a
        // pattern is not.
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doFetch()));
        // This driver names the database as the catalogue.
        EXPECT_EQ(statement.getText(1), QStringLiteral("test"));
        EXPECT_EQ(statement.getText(2), schema);
        EXPECT_EQ(statement.getText(3), table);
        EXPECT_EQ(statement.doFetch(), QTODBCStatement::NoData);
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doColumns(QString(), schema, table)));
        EXPECT_EQ(SQLAccessTest::columnOf(&statement, 4), c.columns);
    }
    // A schema name is no pattern either.
    QString const pattern = schema.left(schema.size() - 1) + QLatin1Char('_');
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doTables(QString(), pattern, QString(), QString())));
    EXPECT_EQ(statement.doFetch(), QTODBCStatement::NoData);
}

TEST_F(SQLAccessPostgreSQLTest, BoundTextsAndNullsRoundTrip)
{
    exec({QStringLiteral("CREATE TABLE %1.t (k integer, v text, n smallint)").arg(schema)});
    // The second value is 609 UTF-16 units long and mixes accented letters, a Chinese character
    // and a surrogate pair with a long plain tail.
    QStringList const values = {QStringLiteral("'; drop table %1.t; --").arg(schema),
                                QStringLiteral("Gr\u00fc\u00dfe \u4e2d\U0001F600") + QString(600, QLatin1Char('q'))};
    QTODBCStatement statement(&connection);
    // Column n is left out of the insert, so it is NULL in both rows.
    ASSERT_TRUE(QTODBCStatement::isSuccess(
        statement.doPrepare(QStringLiteral("INSERT INTO %1.t (k, v) VALUES (?, ?)").arg(schema))));
    for (int i = 0; i < values.size(); ++i) {
        statement.doBindText(1, QString::number(i));
        statement.doBindText(2, values[i]);
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute())) << statement.getLastError().toStdString();
    }
    ASSERT_TRUE(QTODBCStatement::isSuccess(
        statement.doPrepare(QStringLiteral("SELECT v, n FROM %1.t ORDER BY k").arg(schema))));
    ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()));
    for (QString const& value : values) {
        ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doFetch()));
        EXPECT_TRUE(statement.getText(1) == value);
        bool null = false;
        // For a NULL number getShort answers 0, so the flag is needed to tell it from a stored 0.
        EXPECT_EQ(statement.getShort(2, &null), 0);
        EXPECT_TRUE(null);
    }
    EXPECT_EQ(statement.doFetch(), QTODBCStatement::NoData);
}

TEST_F(SQLAccessPostgreSQLTest, AFailedOpenNeverShowsThePassword)
{
    QTODBCConnection other;
    // The second argument puts a known password into the text. The database name is then changed
    // to one that does not exist, so the open fails even if the server accepts the login without
    // checking the password.
    QString const text = server.connection(QStringLiteral("test"), QStringLiteral("Secret-9731")).replace(
        QStringLiteral("Database=test"), QStringLiteral("Database=no_such_database"));
    EXPECT_FALSE(other.open(text));
    EXPECT_FALSE(other.getLastError().isEmpty());
    EXPECT_FALSE(other.getLastError().contains(QStringLiteral("Secret-9731"))) << other.getLastError().toStdString();
}

} // namespace
