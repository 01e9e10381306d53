/*
 * Checks the PostgreSQL module from three sides: the features and data types a new model reports,
 * the objects it creates, and a model file made by the command line tool. The fixture builds a
 * fresh project, model and tree view for each of its tests, which then query the model directly.
 * The last test stands apart from the fixture, because it registers a factory itself and opens a
 * file written by another process.
 */
#include <gtest/gtest.h>

#include "MVCContainer.h"
#include "MVCControllerListViewItem.h"
#include "PMColumn.h"
#include "PMDataType.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMProcedure.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTrigger.h"
#include "PMView.h"
#include "PMFlags.h"
#include "PMIndex.h"
#include "PMKey.h"
#include "PMModelDocument.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PostgreSQLModel.h"
#include "PostgreSQLModelFactory.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Gives each test a model inside its own project. The model is asked for its tree item with the
// view here, while the folder test later calls getListViewItem() without one.
class PostgreSQLModelTest : public ::testing::Test {
protected:
    PostgreSQLModelTest()
    {
        project = std::make_unique<MVCContainer>(nullptr, "Project");
        model = static_cast<PostgreSQLModel*>(factory.getNewModel(project.get()));
        model->getListViewItem(&view);
    }

    // Destroyed last: the project takes the model and its tree items first.
    MVCControllerListView view;
    // Members go in reverse order of declaration: the factory first, then the project with its
    // model, then the view. The model therefore outlives the factory that made it.
    std::unique_ptr<MVCContainer> project;
    PostgreSQLModelFactory factory;
    // The project is its parent, so the fixture does not delete it.
    PostgreSQLModel* model = nullptr;
};

TEST_F(PostgreSQLModelTest, FactoryMakesAPostgreSQLModelWithItsFeatures)
{
    EXPECT_EQ(factory.getName(), QStringLiteral("postgresql"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), project.get());
    EXPECT_EQ(model->getClassName(), QStringLiteral("PostgreSQLModel"));
    EXPECT_EQ(model->getModule(), QStringLiteral("postgresql"));
    EXPECT_EQ(model->getDatabaseType(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(model->getDefaultSchema(), QStringLiteral("public"));
    EXPECT_TRUE(model->getSupportsViews());
    EXPECT_TRUE(model->getSupportsProcedures());
    EXPECT_TRUE(model->getSupportsFunctions());
    EXPECT_TRUE(model->getSupportsTriggers());
    EXPECT_TRUE(model->getSupportsSequences());
    EXPECT_TRUE(model->getSupportsDomains());
    EXPECT_TRUE(model->getSupportsInheritance());
    EXPECT_TRUE(model->getSupportsReferences());
    EXPECT_TRUE(model->getSupportsComments());
    char const** keywords = model->getDefaultKeywords();
    ASSERT_NE(keywords, nullptr);
    // The keyword array carries no length and ends with a null pointer, so the loop counts up to
    // that terminator. A list holding nothing but the terminator fails the check.
    int count = 0;
    while (keywords[count])
        ++count;
    EXPECT_GT(count, 0);
}

// Lookup accepts aliases and ignores case: "INT4" must find the type whose first name is
// "integer", and "Char" the one called "character". The syntax column shows the arguments a type
// takes, as in "numeric(p,s)" for "decimal".
TEST_F(PostgreSQLModelTest, DataTypesAreFoundByNameAndAliasWithTheirArgumentSyntax)
{
    struct Case {
        char const* lookup;
        char const* name;
        char const* syntax;
    };
    Case const cases[] = {
        {"integer", "integer", "integer"},       {"INT4", "integer", "integer"},
        {"int8", "bigint", "bigint"},            {"varchar", "character varying", "character varying(n)"},
        {"Char", "character", "character(n)"},   {"decimal", "numeric", "numeric(p,s)"},
        {"float8", "double precision", "double precision"},
        {"timestamp with time zone", "timestamptz", "timestamptz(p)"},
        {"bool", "boolean", "boolean"},          {"jsonb", "jsonb", "jsonb"},
        {"varbit", "bit varying", "bit varying(n)"},
    };
    for (Case const& c : cases) {
        PMDataType const* type = model->getDataType(QString::fromLatin1(c.lookup));
        ASSERT_NE(type, nullptr) << c.lookup;
        EXPECT_EQ(type->names.first(), QString::fromLatin1(c.name)) << c.lookup;
        EXPECT_EQ(type->syntax, QString::fromLatin1(c.syntax)) << c.lookup;
    }
    // A type name PostgreSQL does not have must give null, not a similar type such as varchar.
    EXPECT_EQ(model->getDataType(QStringLiteral("NVARCHAR")), nullptr);
    // These rules hold for the whole type list: hasTwoNames must agree with the number of names,
    // and the syntax must begin with the first name. A new type that breaks either one is named in
    // the failure output.
    for (PMDataType const* type : model->getDataTypes()) {
        EXPECT_FALSE(type->description.isEmpty()) << qPrintable(type->names.first());
        EXPECT_EQ(type->hasTwoNames, type->names.size() == 2) << qPrintable(type->names.first());
        EXPECT_TRUE(type->syntax.startsWith(type->names.first())) << qPrintable(type->names.first());
    }
}

// Two different parents are checked for each object: its owner is the model itself, while its tree
// item hangs under the item of the folder for that kind.
TEST_F(PostgreSQLModelTest, FactoriesMakeEveryKindUnderItsFolder)
{
    QPoint const point(40, 60);
    struct Case {
        MVCModel* object;
        char const* className;
        MVCContainer* folder;
    };
    // The objects are created while this table is initialised, from top to bottom. Normal and
    // derived tables share one folder.
    Case const cases[] = {
        {model->getNewTable(point), "PMTableNormal", model->getFolderTables()},
        {model->getNewTableDerived(point), "PMTableDerived", model->getFolderTables()},
        {model->getNewReference(point), "PMReference", model->getFolderReferences()},
        {model->getNewView(point), "PMView", model->getFolderViews()},
        {model->getNewDomain(), "PMDomain", model->getFolderDomains()},
        {model->getNewTrigger(), "PMTrigger", model->getFolderTriggers()},
        {model->getNewProcedure(), "PMProcedure", model->getFolderProcedures()},
        {model->getNewFunction(), "PMFunction", model->getFolderFunctions()},
        {model->getNewSequence(), "PMSequence", model->getFolderSequences()},
    };
    for (Case const& c : cases) {
        ASSERT_NE(c.object, nullptr) << c.className;
        EXPECT_STREQ(c.object->metaObject()->className(), c.className);
        EXPECT_EQ(c.object->parent(), model) << c.className;
        ASSERT_NE(c.object->getListViewItem(), nullptr) << c.className;
        EXPECT_EQ(c.object->getListViewItem()->parent(), c.folder->getListViewItem()) << c.className;
    }
    // The cast is unchecked, so the first row of cases must stay the normal table.
    auto* table = static_cast<PMTableNormal*>(cases[0].object);
    PMColumn* column = table->getNewColumn();
    PMIndex* index = table->getNewIndex();
    // Columns, indexes and keys belong to the table, unlike the objects above, whose parent is the
    // model.
    PMKey* key = table->getNewKey(QStringLiteral("pk"), PMFlags::KeyPrimary, nullptr);
    EXPECT_EQ(column->parent(), table);
    EXPECT_EQ(index->parent(), table);
    EXPECT_EQ(key->parent(), table);
    EXPECT_TRUE(key->getPrimary());
    EXPECT_TRUE(key->hasOnDeleteOption());
}

// The tool runs as a separate process, so registering the factory here affects only the reading
// side. The project is declared after the factory and so is destroyed before it.
TEST(PostgreSQLModule, PmtoolMakesAPostgreSQLModelFileThatOpensAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const file = folder.filePath(QStringLiteral("pg.pmx"));
    testsupport::ProcessResult const result = testsupport::run(
        QStringLiteral(PM_PMTOOL), {QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("postgresql"), file});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    PostgreSQLModelFactory factory;
    PMModelDocument::registerModule(&factory);
    MVCContainer project(nullptr, "Project");
    PMModelDocument::Result opened;
    PMModel* model = PMModelDocument::open(file, &project, PMModelDocument::Options(), &opened);
    // Unregistering comes before the assertions, because a failing ASSERT_NE returns at once and
    // would skip a later call, leaving a pointer to a destroyed factory registered.
    PMModelDocument::unregisterModule(factory.getName());
    ASSERT_NE(model, nullptr) << opened.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(model->getClassName(), QStringLiteral("PostgreSQLModel"));
    EXPECT_EQ(model->getModule(), QStringLiteral("postgresql"));
}

} // namespace
