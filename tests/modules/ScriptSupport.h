#pragma once

#include "MVCContainer.h"
#include "PMModel.h"
#include "PMModelDocument.h"
#include "PostgreSQLModelFactory.h"
#include "SQLiteModelFactory.h"
#include "TestSupport.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace moduletest {

// Both database modules, registered while it lives.
struct Modules {
    Modules()
    {
        PMModelDocument::registerModule(&sqlite);
        PMModelDocument::registerModule(&postgresql);
    }
    ~Modules()
    {
        PMModelDocument::unregisterModule(sqlite.getName());
        PMModelDocument::unregisterModule(postgresql.getName());
    }
    SQLiteModelFactory sqlite;
    PostgreSQLModelFactory postgresql;
};

// A model of a module under its own project.
struct Project {
    explicit Project(QString const& module)
    {
        PMModelDocument::Result result;
        model = PMModelDocument::create(module, project.get(), &result);
    }
    std::unique_ptr<MVCContainer> project{new MVCContainer(nullptr, "Project")};
    PMModel* model = nullptr;
};

// The drop then the create texts of the model's objects whose include switch
// for that part is on, in the
// library's kind orders (drop: references, tables, views, sequences, stored
// code, domains; create: domains, tables, references, views, sequences,
// stored code).
QString scriptOf(PMModel* model);

// A finished run of a tool: its exit code and what it wrote.
struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
    bool ok() const { return exitCode == 0 && errors.isEmpty(); }
};

ToolRun runProgram(QString const& program, QStringList const& arguments, QString const& input);

// The throwaway server the test fixture started, with its psql.
struct PostgreSQLServer : testsupport::PostgreSQLState {
    ToolRun psql(QString const& script, QString const& database = QStringLiteral("test")) const;
};
PostgreSQLServer postgresqlServer();

// A database of its own for each test, dropped at the end.
struct ScratchDatabase {
    ScratchDatabase(PostgreSQLServer const& server, QString const& name) : server(server), name(name)
    {
        created = server.psql(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(";\nCREATE DATABASE ") +
                                  name + QStringLiteral(";\n"),
                              QStringLiteral("postgres"))
                      .ok();
    }
    ~ScratchDatabase() { server.psql(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(";\n"), QStringLiteral("postgres")); }
    PostgreSQLServer server;
    QString name;
    bool created = false;
};

// The server the fixture started, or a skip (a failure under CI).
#define REQUIRE_SERVER(server)                                                                                        \
    PostgreSQLServer const server = postgresqlServer();                                                               \
    if (!server.available()) {                                                                                        \
        if (qgetenv("CI") == "true")                                                                                  \
            FAIL() << "no PostgreSQL test server";                                                                     \
        GTEST_SKIP() << "no PostgreSQL test server";                                                                   \
    }

// The catalogue facts a model stands for, one line each, sorted:
// "table|T", "column|T|C", "primary|T|C", "unique|T|C", "foreign|T|C|P|PC",
// "index|I", "view|V".
QStringList modelCatalogue(PMModel* model);
QStringList sqliteCatalogue(QString const& databaseFile, QString* problem);
QStringList postgresqlCatalogue(PostgreSQLServer const& server, QString const& database, QString* problem);

} // namespace moduletest
