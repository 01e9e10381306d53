/*
 * Loads tables from real database catalogues over ODBC and checks the columns, indexes, primary
 * key and links that reach the model. doLoad() splits the given name into catalogue, schema and
 * table, then runs the loaders for columns, indexes, keys and checks in that order, ending at the
 * first that answers false. The order matters, since a key links to columns and an index that were
 * read before it. A recording table stands between doLoad() and the real loaders to log calls and
 * force failures. One fixture builds a SQLite file for each test, the other a schema on a
 * PostgreSQL server.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "QTODBCConnection.h"
#include "QTODBCStatement.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testcommon;

namespace {

// A table whose loaders are recorded; one of them can be made to fail, and
// the columns loader can be skipped.
class RecordingTable : public TestTable {
public:
    RecordingTable(QPoint const& point, PMModel* model) : TestTable(point, model) {}

    // One entry per loader call, in call order, written as loader:catalogue/schema/table.
    QStringList calls;
    // The loader that is to answer false: "columns", "indexes", "keys" or "checks". Any other text
    // leaves all four to the real code.
    QString failing;
    // Makes the columns loader report success without reading anything, so the later loaders meet
    // a table that has no columns.
    bool skipColumns = false;
    // One type|size|digits entry for each call of the data type hook, in the order the columns
    // were read.
    QStringList types;

    bool doLoadColumns(QTODBCConnection* c, QString const& cat, QString const& s, QString const& t) override
    {
        // Recorded before the outcome is decided, so that a loader made to fail is still counted
        // as called.
        record(QStringLiteral("columns"), cat, s, t);
        if (skipColumns)
            return failing != QLatin1String("columns");
        // The && stops at a forced failure, so the real loader does not run and nothing is read.
        // The three loaders below work the same way.
        return failing != QLatin1String("columns") && TestTable::doLoadColumns(c, cat, s, t);
    }
    bool doLoadIndexs(QTODBCConnection* c, QString const& cat, QString const& s, QString const& t) override
    {
        record(QStringLiteral("indexes"), cat, s, t);
        return failing != QLatin1String("indexes") && TestTable::doLoadIndexs(c, cat, s, t);
    }
    bool doLoadPrimaryKeys(QTODBCConnection* c, QString const& cat, QString const& s, QString const& t) override
    {
        record(QStringLiteral("keys"), cat, s, t);
        return failing != QLatin1String("keys") && TestTable::doLoadPrimaryKeys(c, cat, s, t);
    }
    bool doLoadCheckConstraints(QTODBCConnection* c, QString const& cat, QString const& s, QString const& t) override
    {
        record(QStringLiteral("checks"), cat, s, t);
        return failing != QLatin1String("checks") && TestTable::doLoadCheckConstraints(c, cat, s, t);
    }

protected:
    // Notes the raw arguments and then passes them on, so the column still gets its type as it
    // would in a plain table.
    void setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                              QString const& digits) override
    {
        types.append(typeName + QLatin1Char('|') + size + QLatin1Char('|') + digits);
        TestTable::setCatalogueDataType(column, typeName, size, digits);
    }

private:
    void record(QString const& loader, QString const& cat, QString const& s, QString const& t)
    {
        calls.append(loader + QLatin1Char(':') + cat + QLatin1Char('/') + s + QLatin1Char('/') + t);
    }
};

// Names in the order the table returns its columns, which the tests compare with the order in
// CREATE TABLE.
QStringList columnNames(PMTableBase* table)
{
    QStringList names;
    for (MVCModel* column : table->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1))
        names.append(column->getName());
    return names;
}

// The cast relies on getModels() having been asked for PMIndex objects only.
QList<PMIndex*> indexesOf(PMTableBase* table)
{
    QList<PMIndex*> list;
    for (MVCModel* index : table->getModels(QString(), QString(), QStringLiteral("PMIndex"), -1))
        list.append(static_cast<PMIndex*>(index));
    return list;
}

// "name order" of each index column, in order.
QStringList indexColumns(PMIndex* index)
{
    QStringList list;
    for (MVCModel* object : index->getModels(QString(), QString(), QStringLiteral("PMIndexColumn"), -1)) {
        auto* column = static_cast<PMIndexColumn*>(object);
        // For example "num ASC"; the direction is the text the index column holds.
        list.append(column->getName() + QLatin1Char(' ') + column->getOrder());
    }
    return list;
}

class TableCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database file is created inside this folder, so the folder has to exist before the
        // connection is opened.
        ASSERT_TRUE(folder.isValid());
        // Needs an ODBC driver registered under the name SQLite3 on the machine.
        ASSERT_TRUE(connection.open(QStringLiteral("Driver=SQLite3;Database=") +
                                    folder.filePath(QStringLiteral("catalogue.db"))))
            << connection.getLastError().toStdString();
        // orders has a two-column key, a column and an index with blanks around their names, and
        // both nullable and mandatory columns. plain has neither key nor index. linked has an
        // index whose name is the table name followed by _pk, which is the name its key will get.
        exec({
            QStringLiteral("CREATE TABLE orders (region TEXT NOT NULL, num INTEGER NOT NULL, "
                           "\" padded \" VARCHAR(40), amount NUMERIC(10,2) NOT NULL, note TEXT, "
                           "PRIMARY KEY (region, num))"),
            QStringLiteral("CREATE UNIQUE INDEX orders_ux ON orders (num, region)"),
            QStringLiteral("CREATE INDEX \" orders by note \" ON orders (note DESC, amount)"),
            QStringLiteral("CREATE TABLE plain (a INTEGER, b TEXT)"),
            QStringLiteral("CREATE TABLE linked (id INTEGER NOT NULL, code TEXT NOT NULL, PRIMARY KEY (id, code))"),
            QStringLiteral("CREATE UNIQUE INDEX linked_pk ON linked (id, code)"),
        });
    }

    // A failed assertion here leaves only this function, but it is a fatal failure, so when called
    // from SetUp() the test body is not run.
    void exec(QStringList const& statements)
    {
        QTODBCStatement statement(&connection);
        for (QString const& sql : statements) {
            // The SQL text is added to the message because one statement object serves the whole
            // list.
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(sql))) << sql.toStdString();
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute())) << sql.toStdString();
        }
    }

    RecordingTable* newTable(QPoint const& point = QPoint(0, 0))
    {
        return new RecordingTable(point, model);
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its database file.
    QTemporaryDir folder;
    QTODBCConnection connection;
    Project project;
    TestModel* model = project.model;
};

TEST_F(TableCatalogueTest, ColumnsAreReadTrimmedWithTheirNullability)
{
    RecordingTable* table = newTable(QPoint(30, 40));
    // An unqualified name: catalogue and schema stay empty in the calls checked at the end.
    ASSERT_TRUE(table->doLoad(&connection, QStringLiteral("orders")));
    EXPECT_EQ(table->getName(), QStringLiteral("orders"));
    // The provisional box at the table's own corner.
    EXPECT_EQ(table->boundingRect(), QRect(30, 40, 50, 50));
    EXPECT_EQ(columnNames(table), (QStringList{QStringLiteral("region"), QStringLiteral("num"),
                                               QStringLiteral("padded"), QStringLiteral("amount"),
                                               QStringLiteral("note")}));
    // What the model must hold for one column; type is the full text, including any size.
    struct Case {
        char const* column;
        bool mandatory;
        char const* type;
    };
    // The blanks around "padded" are gone. Only the columns declared NOT NULL are mandatory.
    Case const cases[] = {
        {"region", true, "TEXT"},      {"num", true, "INTEGER"}, {"padded", false, "VARCHAR(40)"},
        {"amount", true, "NUMERIC(10,2)"}, {"note", false, "TEXT"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.column);
        PMColumn* column = table->getColumn(QString::fromLatin1(c.column));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getMandatory(), c.mandatory);
        EXPECT_EQ(column->getDataType().toStdString(), c.type);
        EXPECT_TRUE(column->getComment().isEmpty());
    }
    // Type, size and digits reach the hook trimmed; length and scale are
    // set only from a size and digits the driver gave.
    ASSERT_EQ(table->types.size(), 5);
    for (QString const& type : table->types) {
        SCOPED_TRACE(type.toStdString());
        // A type without size or digits still splits into three parts, as empty ones are kept; an
        // empty part passes the trim check.
        QStringList const parts = type.split(QLatin1Char('|'));
        for (QString const& part : parts)
            EXPECT_EQ(part, part.trimmed());
    }
    PMColumn* amount = table->getColumn(QStringLiteral("amount"));
    // amount is the fourth column, hence entry 3, which the count of five above guarantees. Part 1
    // is the size and part 2 the digits. Comparing with what the hook received keeps the check
    // free of how the driver reports them.
    QStringList const amountParts = table->types.at(3).split(QLatin1Char('|'));
    EXPECT_EQ(amount->getLength(), amountParts.at(1));
    EXPECT_EQ(amount->getScale(), amountParts.at(2));
    EXPECT_EQ(table->calls, (QStringList{QStringLiteral("columns://orders"), QStringLiteral("indexes://orders"),
                                         QStringLiteral("keys://orders"), QStringLiteral("checks://orders")}));
}

TEST_F(TableCatalogueTest, IndexesKeepTheirColumnsInOrderAndTheirNamesAsRead)
{
    RecordingTable* table = newTable();
    ASSERT_TRUE(table->doLoad(&connection, QStringLiteral("orders")));
    // Looked up by name, since neither the number nor the position of the indexes is relied on.
    QHash<QString, PMIndex*> byName;
    for (PMIndex* index : indexesOf(table))
        byName.insert(index->getName(), index);
    // The driver also lists the index behind the primary key.
    ASSERT_TRUE(byName.contains(QStringLiteral("orders_ux")));
    // Unlike a column name, an index name keeps its outer blanks.
    ASSERT_TRUE(byName.contains(QStringLiteral(" orders by note ")));
    PMIndex* unique = byName.value(QStringLiteral("orders_ux"));
    PMIndex* byNote = byName.value(QStringLiteral(" orders by note "));
    EXPECT_TRUE(unique->getUnique());
    EXPECT_FALSE(byNote->getUnique());
    // The order is that of the index, (num, region), not that of the table, where region comes
    // first.
    EXPECT_EQ(indexColumns(unique), (QStringList{QStringLiteral("num ASC"), QStringLiteral("region ASC")}));
    // This driver reports a descending column as ascending.
    EXPECT_EQ(indexColumns(byNote), (QStringList{QStringLiteral("note ASC"), QStringLiteral("amount ASC")}));
    // Each index column is linked to the table's column of its name.
    for (MVCModel* object : unique->getModels(QString(), QString(), QStringLiteral("PMIndexColumn"), -1)) {
        // Exactly one use, and it is the table's own column object, compared by pointer.
        ASSERT_EQ(object->getListUses().size(), 1);
        EXPECT_EQ(object->getListUses().front(), table->getColumn(object->getName()));
    }
}

TEST_F(TableCatalogueTest, ACompositePrimaryKeyIsNamedAfterTheTable)
{
    RecordingTable* table = newTable();
    ASSERT_TRUE(table->doLoad(&connection, QStringLiteral("orders")));
    PMKey* key = table->getKey(PMFlags::KeyPrimary);
    ASSERT_NE(key, nullptr);
    // CREATE TABLE gives the key no name, so the expected one is built from the table name and
    // _pk.
    EXPECT_EQ(key->getName(), QStringLiteral("orders_pk"));
    QStringList pairs;
    for (MVCModel* object : key->getRefExpressionColumns()) {
        auto* pair = static_cast<PMRefExpression*>(object);
        pairs.append(pair->getChildColumn());
        PMColumn* column = table->getColumn(pair->getChildColumn());
        ASSERT_NE(column, nullptr);
        // The link is held at both ends: the pair uses the column, and the column lists the pair
        // among its users.
        EXPECT_TRUE(pair->getListUses().contains(column));
        EXPECT_TRUE(column->getListUsedBy().contains(pair));
    }
    // The pairs follow the order of the columns in the key, region before num.
    EXPECT_EQ(pairs, (QStringList{QStringLiteral("region"), QStringLiteral("num")}));
    struct Case {
        char const* column;
        bool primary;
    };
    Case const cases[] = {{"region", true}, {"num", true}, {"padded", false}, {"amount", false}, {"note", false}};
    // The primary flag must be set on the key's columns and on no others.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(table->getColumn(QString::fromLatin1(c.column))->getPrimaryKey(), c.primary);
    }
    // No index of the key's name: the key uses none.
    EXPECT_EQ(key->getIndex(), nullptr);
}

TEST_F(TableCatalogueTest, AKeyUsesTheIndexOfItsName)
{
    RecordingTable* table = newTable();
    ASSERT_TRUE(table->doLoad(&connection, QStringLiteral("linked")));
    PMKey* key = table->getKey(PMFlags::KeyPrimary);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getName(), QStringLiteral("linked_pk"));
    // This index was created in SetUp() under the very name the key gets. It can be found because
    // indexes are loaded before keys.
    PMIndex* index = table->getIndex(QStringLiteral("linked_pk"));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(key->getIndex(), index);
    // The index must know its user too, not just the key its index.
    EXPECT_TRUE(index->getListUsedBy().contains(key));
}

TEST_F(TableCatalogueTest, ATableWithoutPrimaryKeyGetsNoKey)
{
    RecordingTable* table = newTable();
    // Finding no key is no failure: the keys loader answers true and the load goes through.
    ASSERT_TRUE(table->doLoad(&connection, QStringLiteral("plain")));
    EXPECT_EQ(columnNames(table), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(table->getKey(PMFlags::KeyPrimary), nullptr);
    // No empty key object may be left behind either.
    EXPECT_TRUE(table->getModels(QString(), QString(), QStringLiteral("PMKey"), -1).isEmpty());
    EXPECT_TRUE(indexesOf(table).isEmpty());
    for (QString const& name : columnNames(table)) {
        EXPECT_FALSE(table->getColumn(name)->getPrimaryKey());
        // Neither column is declared NOT NULL, so neither may be mandatory.
        EXPECT_FALSE(table->getColumn(name)->getMandatory());
    }
}

TEST_F(TableCatalogueTest, AKeyColumnTheTableLacksIsReportedAndKept)
{
    RecordingTable* table = newTable();
    // Set before the load: with no columns in the table, the keys loader looks for region and num
    // in vain.
    table->skipColumns = true;
    // Has to exist before doLoad() in order to catch the message reported during it.
    Diagnostics::Capture capture;
    ASSERT_TRUE(table->doLoad(&connection, QStringLiteral("orders")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Could not find column region in table orders")))
        << capture.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(capture.contains(QStringLiteral("[PMTableBase][")));
    PMKey* key = table->getKey(PMFlags::KeyPrimary);
    ASSERT_NE(key, nullptr);
    // Both pairs are kept, although neither name matches a column.
    ASSERT_EQ(key->getRefExpressionColumns().size(), 2);
    auto* pair = static_cast<PMRefExpression*>(key->getRefExpressionColumns().front());
    EXPECT_EQ(pair->getChildColumn(), QStringLiteral("region"));
    // The pair keeps the column's name as text but has nothing to link to.
    EXPECT_TRUE(pair->getListUses().isEmpty());
}

TEST_F(TableCatalogueTest, AQualifiedNameAsksTheCatalogueForItsParts)
{
    struct Case {
        char const* name;
        char const* tableName;
        char const* parts;
    };
    // The table keeps its schema in its name but drops the catalogue: C.S.T becomes S.T. With an
    // empty schema, as in C..T, only T remains, while the loaders still receive C.
    Case const cases[] = {
        {"S.T", "S.T", "/S/T"},
        {"C.S.T", "S.T", "C/S/T"},
        {"C..T", "T", "C//T"},
        {"T", "T", "//T"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTable* table = newTable();
        // The result is ignored, because these tables do not exist in the database; only the
        // recorded arguments count.
        table->doLoad(&connection, QString::fromLatin1(c.name));
        EXPECT_EQ(table->getName().toStdString(), c.tableName);
        // front() must not be called on an empty list, so this check has to be fatal.
        ASSERT_FALSE(table->calls.isEmpty());
        EXPECT_EQ(table->calls.front(), QStringLiteral("columns:") + QString::fromLatin1(c.parts));
        // Every loader that ran must have been given the same three parts.
        for (QString const& call : table->calls)
            EXPECT_TRUE(call.endsWith(QString::fromLatin1(c.parts)));
    }
}

TEST_F(TableCatalogueTest, TheFirstLoaderThatFailsEndsTheLoad)
{
    struct Case {
        char const* failing;
        int calls;
    };
    // The count equals the failing loader's place in the order: with "keys" failing, columns,
    // indexes and keys are called and checks is not.
    Case const cases[] = {{"columns", 1}, {"indexes", 2}, {"keys", 3}, {"checks", 4}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.failing);
        RecordingTable* table = newTable();
        table->failing = QString::fromLatin1(c.failing);
        EXPECT_FALSE(table->doLoad(&connection, QStringLiteral("orders")));
        EXPECT_EQ(table->calls.size(), c.calls);
        // The name is set before the loaders run, so it survives a failure in any of them.
        EXPECT_EQ(table->getName(), QStringLiteral("orders"));
    }
}

TEST_F(TableCatalogueTest, AFailedCatalogueCallFailsTheLoadAndKeepsTheName)
{
    // With the connection closed, the first real catalogue call fails, so the failure does not
    // come from the recording table.
    connection.close();
    RecordingTable* table = newTable(QPoint(5, 6));
    EXPECT_FALSE(table->doLoad(&connection, QStringLiteral("orders")));
    EXPECT_EQ(table->getName(), QStringLiteral("orders"));
    EXPECT_EQ(table->boundingRect(), QRect(5, 6, 50, 50));
    // The load ended with the columns loader, and nothing after it was tried.
    EXPECT_EQ(table->calls, QStringList{QStringLiteral("columns://orders")});
    EXPECT_TRUE(columnNames(table).isEmpty());
    // Each loader on its own answers the failure.
    EXPECT_FALSE(table->doLoadIndexs(&connection, QString(), QString(), QStringLiteral("orders")));
    EXPECT_FALSE(table->doLoadPrimaryKeys(&connection, QString(), QString(), QStringLiteral("orders")));
    // A null connection is answered with false as well.
    EXPECT_FALSE(table->doLoadColumns(nullptr, QString(), QString(), QStringLiteral("orders")));
}

// A schema of this process's own on the pgserver fixture's server, dropped at the end.
class TableCataloguePostgreSQLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::PostgreSQLState const server = testsupport::postgresqlState();
        if (!server.available()) {
            // Without a server the tests are skipped, but on a CI machine that counts as a
            // failure, so that they cannot drop out unnoticed.
            if (qgetenv("CI") == "true")
                FAIL() << "no PostgreSQL test server";
            GTEST_SKIP() << "no PostgreSQL test server";
        }
        ASSERT_TRUE(connection.open(server.connection(QStringLiteral("test"))))
            << connection.getLastError().toStdString();
        // The schema comes first because the tables are created in it. Every name is built from
        // schema, which keeps it unique to this process.
        exec({QStringLiteral("CREATE SCHEMA %1").arg(schema),
              QStringLiteral("CREATE TABLE %1.orders (region varchar(20) NOT NULL, num integer NOT NULL, "
                             "amount numeric(10,2), PRIMARY KEY (region, num))")
                  .arg(schema),
              QStringLiteral("CREATE INDEX orders_by_amount ON %1.orders (amount DESC, num)").arg(schema),
              // The same table name outside the schema must not be read.
              QStringLiteral("CREATE TABLE public.%1_orders (other integer)").arg(schema)});
    }
    void TearDown() override
    {
        // TearDown() also runs after a skipped or failed SetUp(), when the connection may not be
        // open. CASCADE removes the tables in the schema; the one in public needs its own DROP.
        if (connection.isOpen())
            exec({QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema),
                  QStringLiteral("DROP TABLE public.%1_orders").arg(schema)});
    }
    void exec(QStringList const& statements)
    {
        QTODBCStatement statement(&connection);
        for (QString const& sql : statements) {
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(sql))) << sql.toStdString();
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute()))
                << sql.toStdString() << ": " << statement.getLastError().toStdString();
        }
    }

    // With process id 4711 this is cat_4711, so test programs running side by side on one server
    // do not collide.
    QString const schema = QStringLiteral("cat_%1").arg(QCoreApplication::applicationPid());
    QTODBCConnection connection;
    Project project;
    TestModel* model = project.model;
};

TEST_F(TableCataloguePostgreSQLTest, ATableOfASchemaIsReadWhole)
{
    auto* table = new RecordingTable(QPoint(0, 0), model);
    // Two parts are read as schema and table, with the catalogue left empty.
    ASSERT_TRUE(table->doLoad(&connection, schema + QStringLiteral(".orders")));
    EXPECT_EQ(table->getName(), schema + QStringLiteral(".orders"));
    EXPECT_EQ(table->calls.front(), QStringLiteral("columns:/") + schema + QStringLiteral("/orders"));
    EXPECT_EQ(columnNames(table),
              (QStringList{QStringLiteral("region"), QStringLiteral("num"), QStringLiteral("amount")}));
    // hook is the expected type|size|digits entry; varchar has no digits, so its text ends in a
    // bar.
    struct Case {
        char const* column;
        char const* hook;
        bool mandatory;
        bool primary;
    };
    // The driver's own type names, with size and digits beside them.
    Case const cases[] = {
        {"region", "varchar|20|", true, true},
        {"num", "int4|10|0", true, true},
        {"amount", "numeric|10|2", false, false},
    };
    ASSERT_EQ(table->types.size(), 3);
    // The cases stand in column order, so entry i of types belongs to case i.
    for (int i = 0; i < 3; ++i) {
        Case const& c = cases[i];
        SCOPED_TRACE(c.column);
        PMColumn* column = table->getColumn(QString::fromLatin1(c.column));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(table->types.at(i).toStdString(), c.hook);
        EXPECT_EQ(column->getMandatory(), c.mandatory);
        EXPECT_EQ(column->getPrimaryKey(), c.primary);
    }
    EXPECT_EQ(table->getColumn(QStringLiteral("amount"))->getLength(), QStringLiteral("10"));
    EXPECT_EQ(table->getColumn(QStringLiteral("amount"))->getScale(), QStringLiteral("2"));
    // A descending index column keeps its order; the key's own index is listed too.
    PMIndex* byAmount = table->getIndex(QStringLiteral("orders_by_amount"));
    ASSERT_NE(byAmount, nullptr);
    EXPECT_FALSE(byAmount->getUnique());
    // Here the descending column stays DESC, unlike with the SQLite driver above.
    EXPECT_EQ(indexColumns(byAmount), (QStringList{QStringLiteral("amount DESC"), QStringLiteral("num ASC")}));
    PMKey* key = table->getKey(PMFlags::KeyPrimary);
    ASSERT_NE(key, nullptr);
    // PostgreSQL names an unnamed key itself, table name plus _pkey, and that name is taken over
    // instead of one ending in _pk.
    EXPECT_EQ(key->getName(), QStringLiteral("orders_pkey"));
    PMIndex* keyIndex = table->getIndex(QStringLiteral("orders_pkey"));
    ASSERT_NE(keyIndex, nullptr);
    EXPECT_TRUE(keyIndex->getUnique());
    // Key and index carry the same name on this server, so the key finds its index.
    EXPECT_EQ(key->getIndex(), keyIndex);
    QStringList pairs;
    for (MVCModel* pair : key->getRefExpressionColumns())
        pairs.append(static_cast<PMRefExpression*>(pair)->getChildColumn());
    EXPECT_EQ(pairs, (QStringList{QStringLiteral("region"), QStringLiteral("num")}));
}

TEST_F(TableCataloguePostgreSQLTest, ATableOutsideItsSchemaIsNotFound)
{
    // Only public holds this name: asked in the schema, nothing is read.
    auto* table = new RecordingTable(QPoint(0, 0), model);
    // A true result means only that the catalogue calls went through, not that the table exists.
    ASSERT_TRUE(table->doLoad(&connection, schema + QStringLiteral(".") + schema + QStringLiteral("_orders")));
    EXPECT_TRUE(columnNames(table).isEmpty());
    // The counter-check: asked in public, the same table name is found, so the empty result above
    // comes from the schema.
    auto* bare = new RecordingTable(QPoint(0, 0), model);
    ASSERT_TRUE(bare->doLoad(&connection, QStringLiteral("public.") + schema + QStringLiteral("_orders")));
    EXPECT_EQ(columnNames(bare), QStringList{QStringLiteral("other")});
    EXPECT_EQ(bare->getKey(PMFlags::KeyPrimary), nullptr);
}

} // namespace
