/*
 * Opens an example model, generates its SQL script and runs that script twice on one database,
 * once per engine: through the sqlite3 tool and through a PostgreSQL server. The second pass
 * succeeds only if the script copes with the objects that the first pass left behind. Afterwards
 * the catalogue read from the database must equal the list worked out from the model. Modules is
 * declared ahead of the example, so it is destroyed after the model.
 */
#include <gtest/gtest.h>

#include "ScriptSupport.h"

#include <QTemporaryDir>

using namespace moduletest;

namespace {

// The default member initialisers run before the constructor body, so project already exists when
// open() receives it. The struct never deletes model itself.
struct LoadedExample {
    explicit LoadedExample(char const* file)
    {
        PMModelDocument::Result result;
        model = PMModelDocument::open(QStringLiteral(PM_EXAMPLES_DIR "/") + QString::fromLatin1(file), project.get(),
                                      PMModelDocument::Options(), &result);
        // Warnings count as problems too, so an example that opens with only a warning still fails
        // the isEmpty() check.
        problems = result.errors + result.warnings;
    }
    std::unique_ptr<MVCContainer> project{new MVCContainer(nullptr, "Project")};
    PMModel* model = nullptr;
    QStringList problems;
};

} // namespace

TEST(ExampleScript, SQLiteShopRunsTwiceAndTheCatalogueHoldsTheModel)
{
    Modules modules;
    LoadedExample example("shop-sqlite.pmx");
    ASSERT_NE(example.model, nullptr);
    EXPECT_TRUE(example.problems.isEmpty()) << example.problems.join(QLatin1Char('\n')).toStdString();
    QString const script = scriptOf(example.model);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const database = folder.filePath(QStringLiteral("shop.db"));
    // Both passes use the same file, and -bail stops sqlite3 at the first failing statement
    // instead of carrying on.
    for (int pass = 1; pass <= 2; ++pass) {
        ToolRun const run = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), database}, script);
        ASSERT_TRUE(run.ok()) << "pass " << pass << ": " << run.errors.toStdString() << "\n" << script.toStdString();
    }
    QString problem;
    QStringList const catalogue = sqliteCatalogue(database, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(catalogue, modelCatalogue(example.model));
}

TEST(ExampleScript, PostgreSQLShopRunsTwiceAndTheCatalogueHoldsTheModel)
{
    REQUIRE_SERVER(server);
    Modules modules;
    LoadedExample example("shop-postgresql.pmx");
    ASSERT_NE(example.model, nullptr);
    EXPECT_TRUE(example.problems.isEmpty()) << example.problems.join(QLatin1Char('\n')).toStdString();
    ScratchDatabase database(server, QStringLiteral("example_shop"));
    ASSERT_TRUE(database.created);
    QString const script = scriptOf(example.model);
    for (int pass = 1; pass <= 2; ++pass) {
        ToolRun const run = server.psql(script, database.name);
        ASSERT_TRUE(run.ok()) << "pass " << pass << ": " << run.errors.toStdString() << "\n" << script.toStdString();
    }
    QString problem;
    QStringList const catalogue = postgresqlCatalogue(server, database.name, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(catalogue, modelCatalogue(example.model));
}
