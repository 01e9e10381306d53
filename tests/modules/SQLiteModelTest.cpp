/*
 * Checks the SQLite module from its factory down to the objects that its model and tables create.
 * The fixture builds a fresh project, model and list view for each test, so no test sees what
 * another one added. Lookups, flags and keywords are read straight from the model, while the
 * creation tests compare two trees at once: the QObject parents, which decide ownership, and the
 * list view items, which decide where an object is shown. No database is opened here; the checks
 * stay on objects in memory.
 */
#include <gtest/gtest.h>

#include "MVCContainer.h"
#include "MVCControllerListViewItem.h"
#include "PMDataType.h"
#include "PMColumn.h"
#include "PMDomain.h"
#include "PMIndex.h"
#include "PMReference.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"
#include "SQLiteModel.h"
#include "SQLiteModelFactory.h"

#include <memory>

namespace {

// Members are destroyed in reverse order of declaration: the factory first, then the project
// together with the model it parents, then the view. Moving the view below the project would
// destroy it while the model's items still hang in it.
class SQLiteModelTest : public ::testing::Test {
protected:
    SQLiteModelTest()
    {
        // Member initialisers have all run before this body, so the factory is ready although it
        // is declared after the project. The project must exist before the model that is created
        // under it.
        project = std::make_unique<MVCContainer>(nullptr, "Project");
        model = static_cast<SQLiteModel*>(factory.getNewModel(project.get()));
        // Puts the model's own item into the view. The creation tests need it, because they follow
        // an object's item up through its folder to this one.
        model->getListViewItem(&view);
    }

    // Destroyed last: the project takes the model and its tree items first.
    MVCControllerListView view;
    std::unique_ptr<MVCContainer> project;
    SQLiteModelFactory factory;
    // Not owned through this pointer: the project is the model's QObject parent and deletes it.
    SQLiteModel* model = nullptr;
};

TEST_F(SQLiteModelTest, FactoryMakesAnSQLiteModelUnderTheProject)
{
    EXPECT_EQ(factory.getName(), QStringLiteral("sqlite"));
    EXPECT_TRUE(factory.factoryFP());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), project.get());
    EXPECT_EQ(model->getClassName(), QStringLiteral("SQLiteModel"));
    // inherits() follows the whole meta-object chain, so it holds for a base class further up as
    // well.
    EXPECT_TRUE(model->inherits("PMModel"));
    EXPECT_EQ(model->getModule(), QStringLiteral("sqlite"));
    EXPECT_EQ(model->getDatabaseType(), QStringLiteral("SQLite"));
    EXPECT_EQ(model->getGrammar(), 1);
}

TEST_F(SQLiteModelTest, FeatureFlagsAreWhatSQLiteOffers)
{
    EXPECT_TRUE(model->getSupportsViews());
    EXPECT_TRUE(model->getSupportsTriggers());
    EXPECT_TRUE(model->getSupportsDomains());
    EXPECT_TRUE(model->getSupportsReferences());
    EXPECT_TRUE(model->getSupportsInheritance());
    EXPECT_FALSE(model->getSupportsProcedures());
    EXPECT_FALSE(model->getSupportsFunctions());
    EXPECT_FALSE(model->getSupportsSequences());
    EXPECT_FALSE(model->getSupportsComments());
}

TEST_F(SQLiteModelTest, DataTypesAreFoundByNameAndAlias)
{
    struct Case {
        char const* lookup;
        char const* name;
        char const* syntax;
    };
    // The lookup ignores case and accepts a second name, but the type found reports its main name:
    // "character varying" leads to the entry whose first name is VARCHAR and whose syntax is
    // VARCHAR(n).
    Case const cases[] = {
        {"INTEGER", "INTEGER", "INTEGER"},
        {"integer", "INTEGER", "INTEGER"},
        {"VarChar", "VARCHAR", "VARCHAR(n)"},
        {"character varying", "VARCHAR", "VARCHAR(n)"},
        {"NUMERIC", "NUMERIC", "NUMERIC(p,s)"},
        {"decimal", "DECIMAL", "DECIMAL(p,s)"},
        {"CHAR", "CHAR", "CHAR(n)"},
        {"NVARCHAR", "NVARCHAR", "NVARCHAR(n)"},
        {"blob", "BLOB", "BLOB"},
        {"TIMESTAMP", "TIMESTAMP", "TIMESTAMP"},
    };
    for (Case const& c : cases) {
        PMDataType const* type = model->getDataType(QString::fromLatin1(c.lookup));
        ASSERT_NE(type, nullptr) << c.lookup;
        EXPECT_EQ(type->names.first(), QString::fromLatin1(c.name)) << c.lookup;
        EXPECT_EQ(type->syntax, QString::fromLatin1(c.syntax)) << c.lookup;
    }
    // An unknown type gives null, not a nearest match, so callers have to test the result.
    EXPECT_EQ(model->getDataType(QStringLiteral("SERIAL")), nullptr);

    const QList<PMDataType const*> types = model->getDataTypes();
    // A lower bound, so that adding a type does not break the test.
    EXPECT_GE(types.size(), 21);
    for (PMDataType const* type : types) {
        EXPECT_FALSE(type->description.isEmpty()) << qPrintable(type->names.first());
        // The flag and the name list must agree: it is true for exactly two names and false for a
        // type without an alias.
        EXPECT_EQ(type->hasTwoNames, type->names.size() == 2) << qPrintable(type->names.first());
    }
    // The bare names offered for choice: one empty entry, then each once.
    QStringList const parsed = model->getDataTypesParsed();
    // A null QString compares equal to an empty one, so this accepts either as the empty entry.
    EXPECT_EQ(parsed.first(), QString());
    EXPECT_TRUE(parsed.contains(QStringLiteral("NUMERIC")));
    EXPECT_TRUE(parsed.contains(QStringLiteral("VARCHAR")));
}

TEST_F(SQLiteModelTest, DefaultKeywordsAreNullTerminated)
{
    char const** keywords = model->getDefaultKeywords();
    ASSERT_NE(keywords, nullptr);
    QStringList words;
    // The array carries no length; the null pointer at its end is what stops this loop, and
    // without it the loop would read past the last keyword.
    for (char const** k = keywords; *k; ++k)
        words << QString::fromLatin1(*k);
    EXPECT_EQ(words, (QStringList{QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIME"),
                                  QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("NULL")}));
}

TEST_F(SQLiteModelTest, FactoriesMakeObjectsOfTheModelUnderTheirFolders)
{
    QPoint const point(40, 60);
    struct Case {
        MVCModel* object;
        char const* className;
        MVCContainer* folder;
    };
    // The objects are created while this array is filled, so all of them exist before the first
    // check runs.
    Case const cases[] = {
        {model->getNewTable(point), "PMTableNormal", model->getFolderTables()},
        {model->getNewTableDerived(point), "PMTableDerived", model->getFolderTables()},
        {model->getNewReference(point), "PMReference", model->getFolderReferences()},
        {model->getNewView(point), "PMView", model->getFolderViews()},
        {model->getNewDomain(), "PMDomain", model->getFolderDomains()},
        {model->getNewTrigger(), "PMTrigger", model->getFolderTriggers()},
    };
    for (Case const& c : cases) {
        ASSERT_NE(c.object, nullptr) << c.className;
        // Module classes have no meta-object of their own.
        EXPECT_STREQ(c.object->metaObject()->className(), c.className);
        EXPECT_EQ(c.object->parent(), model) << c.className;
        ASSERT_NE(c.object->getListViewItem(), nullptr) << c.className;
        // The two trees differ: the object's parent is the model itself, while its list item hangs
        // one level deeper, under the item of its folder.
        EXPECT_EQ(c.object->getListViewItem()->parent(), c.folder->getListViewItem()) << c.className;
        EXPECT_EQ(c.folder->getListViewItem()->parent(), model->getListViewItem()) << c.className;
    }
    // These kinds match the feature flags that are off; the model answers with null instead of an
    // object.
    EXPECT_EQ(model->getNewProcedure(), nullptr);
    EXPECT_EQ(model->getNewFunction(), nullptr);
    EXPECT_EQ(model->getNewSequence(), nullptr);

    // The draw modes reach the same factories.
    model->setDrawMode(8);
    // With mode 8 set, the general factory returns a normal table, as getNewTable() does.
    MVCModel* table = model->getNewObject(point);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->inherits("PMTableNormal"));
}

TEST_F(SQLiteModelTest, TablesMakeColumnsAndIndexesUnderTheirFolders)
{
    PMTableBase* const tables[] = {model->getNewTable(QPoint(0, 0)), model->getNewTableDerived(QPoint(0, 0))};
    for (PMTableBase* table : tables) {
        ASSERT_NE(table, nullptr);
        // Both tables run the same cases, so the class name of the table is added to a failure
        // message to tell them apart.
        SCOPED_TRACE(table->metaObject()->className());
        struct Case {
            MVCModel* object;
            char const* className;
            MVCContainer* folder;
        };
        Case const cases[] = {
            {table->getNewColumn(), "PMColumn", table->getFolderColumns()},
            {table->getNewIndex(), "PMIndex", table->getFolderIndexs()},
        };
        for (Case const& c : cases) {
            ASSERT_NE(c.object, nullptr) << c.className;
            EXPECT_STREQ(c.object->metaObject()->className(), c.className);
            EXPECT_EQ(c.object->parent(), table) << c.className;
            ASSERT_NE(c.object->getListViewItem(), nullptr) << c.className;
            EXPECT_EQ(c.object->getListViewItem()->parent(), c.folder->getListViewItem()) << c.className;
            EXPECT_EQ(c.folder->getListViewItem()->parent(), table->getListViewItem()) << c.className;
        }
    }
}

TEST_F(SQLiteModelTest, DomainsWriteNoStatementOfTheirOwn)
{
    // SQLite has no domains in its SQL: a domain writes no statement.
    PMDomain* domain = model->getNewDomain();
    ASSERT_NE(domain, nullptr);
    domain->setName(QStringLiteral("money"));
    domain->setPrecision1(QStringLiteral("10"));
    domain->setScale(QStringLiteral("2"));
    domain->setDataType(QStringLiteral("NUMERIC"));
    // Precision 10 and scale 2 fill NUMERIC(p,s) as NUMERIC(10,2). Asserting this first shows that
    // the domain is complete, so the empty statements below are not the result of a missing type.
    ASSERT_EQ(domain->getDataTypeWithArgs(), QStringLiteral("NUMERIC(10,2)"));
    for (bool forScript : {false, true}) {
        EXPECT_TRUE(domain->getSQLCreate(forScript).isEmpty()) << forScript;
        EXPECT_TRUE(domain->getSQLDrop(forScript).isEmpty()) << forScript;
    }
}

} // namespace
