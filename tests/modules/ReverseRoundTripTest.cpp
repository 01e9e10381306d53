/*
 * Drives the command line tool's reverse command against real databases and checks what comes
 * back. The round trip tests go from database to model file to SQL script to a second database,
 * then compare sorted catalogue listings of the two databases. The other tests cover a failed
 * connection, a chosen subset of tables and bad arguments. The SQLite tests need only a temporary
 * folder, while the PostgreSQL round trip needs a running server.
 */
#include <gtest/gtest.h>

#include "PMTableNormal.h"
#include "ReverseDatabases.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace moduletest;

namespace {

// Every catalogue fact the round trip must keep: column types and
// nullability, key columns in order, referential actions, index definitions,
// view texts, stored code and triggers; not column defaults, which the
// catalogue readers do not take.
QStringList sqliteDetails(QString const& databaseFile, QString* problem)
{
    // Each statement gives one text line per fact, led by its kind and split by bars. A first
    // column "id integer not null primary key" of table t reads "column|t|0|id|INTEGER|1|1":
    // position, name, type, not-null flag and place in the key, which is 0 for columns outside it.
    // Types are put in upper case, so their spelling in the script does not matter. Indexes of
    // primary keys are left out, because the column lines already show the key.
    static char const query[] =
        "SELECT 'column|' || m.name || '|' || p.cid || '|' || p.name || '|' || upper(p.type) || '|' || p.\"notnull\"\n"
        "  || '|' || p.pk FROM sqlite_master m, pragma_table_info(m.name) p\n"
        "  WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%';\n"
        "SELECT 'foreign|' || m.name || '|' || f.seq || '|' || f.\"from\" || '|' || f.\"table\" || '|' || f.\"to\"\n"
        "  FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table';\n"
        "SELECT 'index|' || m.name || '|' || l.name || '|' || l.\"unique\" || '|' || l.origin || '|'\n"
        "  || (SELECT group_concat(x.name || ' ' || x.\"desc\", ',') FROM pragma_index_xinfo(l.name) x WHERE x.key)\n"
        "  FROM sqlite_master m, pragma_index_list(m.name) l WHERE m.type = 'table' AND l.origin <> 'pk';\n"
        "SELECT 'view|' || name FROM sqlite_master WHERE type = 'view';\n"
        "SELECT 'view column|' || m.name || '|' || p.name FROM sqlite_master m, pragma_table_info(m.name) p\n"
        "  WHERE m.type = 'view';\n"
        "SELECT 'trigger|' || name || '|' || tbl_name FROM sqlite_master WHERE type = 'trigger';\n";
    ToolRun const run = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), databaseFile},
                                   QString::fromLatin1(query));
    // The problem text is written only on failure, and whatever output arrived is still returned,
    // so callers must look at the problem before they trust the list.
    if (!run.ok())
        *problem = run.errors;
    QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // SQLite names a constraint's index after the table's create order.
    static QRegularExpression const autoindex(QStringLiteral("sqlite_autoindex_[^|]*"));
    // The match stops at the next bar, so the other fields survive:
    // "index|t|sqlite_autoindex_t_1|1|u|code 0" becomes "index|t|autoindex|1|u|code 0".
    for (QString& line : lines)
        line.replace(autoindex, QStringLiteral("autoindex"));
    // Sorting comes after the renaming, since the old names would affect the order, and it removes
    // any difference caused by the order in which objects were created.
    lines.sort();
    return lines;
}

// The PostgreSQL counterpart of sqliteDetails, with the same contract: sorted lines, and a problem
// text that is set only on failure.
QStringList postgresqlDetails(PostgreSQLServer const& server, QString const& database, QString* problem)
{
    // Names and definitions are listed instead of object ids, which differ between two databases.
    // Columns with attnum of 0 or below are system columns, and dropped ones still have rows, so
    // both are filtered out. Indexes behind primary key and unique constraints are skipped because
    // the constraint lines cover them, and internal triggers because the server creates those for
    // foreign keys. Routine bodies are reduced to an md5, which keeps each routine on one line.
    static char const query[] =
        "WITH ns AS (SELECT oid, nspname FROM pg_namespace\n"
        "  WHERE nspname NOT IN ('pg_catalog', 'information_schema') AND nspname NOT LIKE 'pg_toast%')\n"
        "SELECT 'table|' || ns.nspname || '.' || c.relname FROM pg_class c JOIN ns ON ns.oid = c.relnamespace\n"
        "  WHERE c.relkind = 'r'\n"
        "UNION ALL SELECT 'column|' || ns.nspname || '.' || c.relname || '|' || a.attnum || '|' || a.attname || '|'\n"
        "  || format_type(a.atttypid, a.atttypmod) || '|' || a.attnotnull FROM pg_attribute a\n"
        "  JOIN pg_class c ON c.oid = a.attrelid JOIN ns ON ns.oid = c.relnamespace\n"
        "  WHERE c.relkind IN ('r', 'v') AND a.attnum > 0 AND NOT a.attisdropped\n"
        "UNION ALL SELECT 'constraint|' || ns.nspname || '.' || c.relname || '|' || k.contype::text || '|'\n"
        "  || pg_get_constraintdef(k.oid) FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid\n"
        "  JOIN ns ON ns.oid = c.relnamespace WHERE k.contype IN ('p', 'u', 'f')\n"
        "UNION ALL SELECT 'index|' || pg_get_indexdef(x.indexrelid) FROM pg_index x\n"
        "  JOIN pg_class i ON i.oid = x.indexrelid JOIN ns ON ns.oid = i.relnamespace WHERE NOT EXISTS\n"
        "  (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.contype IN ('p', 'u'))\n"
        "UNION ALL SELECT 'view|' || ns.nspname || '.' || c.relname || '|' || pg_get_viewdef(c.oid)\n"
        "  FROM pg_class c JOIN ns ON ns.oid = c.relnamespace WHERE c.relkind = 'v'\n"
        "UNION ALL SELECT 'sequence|' || ns.nspname || '.' || c.relname FROM pg_class c\n"
        "  JOIN ns ON ns.oid = c.relnamespace WHERE c.relkind = 'S'\n"
        "UNION ALL SELECT 'routine|' || ns.nspname || '.' || p.proname || '(' || pg_get_function_identity_arguments(p.oid)\n"
        "  || ')|' || p.prokind::text || '|' || md5(p.prosrc) FROM pg_proc p JOIN ns ON ns.oid = p.pronamespace\n"
        "UNION ALL SELECT 'trigger|' || pg_get_triggerdef(t.oid) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid\n"
        "  JOIN ns ON ns.oid = c.relnamespace WHERE NOT t.tgisinternal;\n";
    ToolRun const run = server.psql(QString::fromLatin1(query), database);
    if (!run.ok())
        *problem = run.errors;
    // A view definition that spans several lines is split here and its lines are sorted
    // separately. Both databases are treated alike, so equal definitions still compare equal.
    QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// Runs the tool with empty standard input; callers read the exit code, the output and the error
// text from the result.
ToolRun pmtool(QStringList const& arguments)
{
    return runProgram(QStringLiteral(PM_PMTOOL), arguments, QString());
}

// The model file pmtool reverse wrote, opened.
struct ReversedModel {
    explicit ReversedModel(QString const& fileName)
    {
        PMModelDocument::Result result;
        model = PMModelDocument::open(fileName, project.get(), PMModelDocument::Options(), &result);
        // The tests print these only when the model fails to open; a warning alone does not fail
        // them.
        problems = result.errors + result.warnings;
    }
    std::unique_ptr<MVCContainer> project{new MVCContainer(nullptr, "Project")};
    PMModel* model = nullptr;
    QStringList problems;
};

// One string with line breaks lets gtest show a failed comparison as a line by line difference.
std::string lines(QStringList const& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

// The severity must open the line and be followed by a colon and a space, so "INFO: no WARNING
// given" is not taken for a warning.
QStringList linesWith(QString const& text, QString const& severity)
{
    QStringList found;
    for (QString const& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(severity + QStringLiteral(": ")))
            found << line;
    return found;
}

} // namespace

// The reversed model is checked twice: directly against the catalogue of the original, and through
// the database that its generated script creates.
TEST(ReverseRoundTrip, SQLiteDatabaseComesBackFromItsReversedModel)
{
    Modules modules;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString problem;
    QString const connection = makeReverseSQLite(folder.path(), &problem);
    ASSERT_FALSE(connection.isEmpty()) << problem.toStdString();
    // This must be the file name that makeReverseSQLite uses inside the folder.
    QString const original = folder.filePath(QStringLiteral("reverse.db"));

    QString const modelFile = folder.filePath(QStringLiteral("reversed.pmx"));
    ToolRun const reversed = pmtool({QStringLiteral("reverse"), QStringLiteral("--db"), QStringLiteral("sqlite"),
                                     QStringLiteral("--connect"), connection,
                                     QStringLiteral("-o"), modelFile});
    ASSERT_EQ(reversed.exitCode, 0) << reversed.errors.toStdString();
    // Progress messages arrive on the error stream even when the run succeeds, so the test looks
    // for warning lines instead of expecting silence. The count of 7 below follows the fixture and
    // has to change when a table is added to it or removed.
    EXPECT_EQ(lines(linesWith(reversed.errors, QStringLiteral("WARNING"))), "") << reversed.errors.toStdString();
    EXPECT_TRUE(reversed.errors.contains(QStringLiteral("INFO: 7 tables loaded\n"))) << reversed.errors.toStdString();
    EXPECT_TRUE(reversed.errors.endsWith(QStringLiteral("INFO: Reverse engineer done.\n")))
        << reversed.errors.toStdString();

    ReversedModel model(modelFile);
    ASSERT_NE(model.model, nullptr) << model.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(modelCatalogue(model.model)), lines(sqliteCatalogue(original, &problem)));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // value(0) gives null when no such table was found, and the cast passes null on, so one
    // assertion covers both a missing table and one of the wrong class.
    auto* first = qobject_cast<PMTableNormal*>(
        model.model->getModels(QStringLiteral("customer"), QString(), QStringLiteral("PMTableNormal"), -1).value(0));
    ASSERT_NE(first, nullptr);
    // Reversing also has to place the tables on the diagram, and customer is expected at its top
    // left corner.
    EXPECT_EQ(first->boundingRect().topLeft(), QPoint(20, 20));

    ToolRun const script = pmtool({QStringLiteral("sql"), modelFile});
    ASSERT_EQ(script.exitCode, 0) << script.errors.toStdString();
    QString const copy = folder.filePath(QStringLiteral("copy.db"));
    // The copy is a new file, so everything found in it later was created by the generated script.
    ToolRun const ran = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), copy}, script.output);
    ASSERT_TRUE(ran.ok()) << ran.errors.toStdString() << "\n" << script.output.toStdString();
    // sqliteDetails never clears the problem text, so a message left by the catalogue reading
    // above would also stop the test here.
    QStringList const before = sqliteDetails(original, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    QStringList const after = sqliteDetails(copy, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(lines(after), lines(before));
}

// Takes the same path as the SQLite round trip, but compares only the details of the two databases
// and not the model's own catalogue list. It also checks that the password stays out of what the
// tool writes.
TEST(ReverseRoundTrip, PostgreSQLDatabaseComesBackFromItsReversedModel)
{
    REQUIRE_SERVER(server);
    Modules modules;
    // The process id in the names keeps test runs that share a server from using each other's
    // databases.
    QString const suffix = QString::number(QCoreApplication::applicationPid());
    // makeReversePostgreSQL drops and creates this database again under the same name before
    // loading the fixture.
    ScratchDatabase original(server, QStringLiteral("reverse_original_") + suffix);
    ScratchDatabase copy(server, QStringLiteral("reverse_copy_") + suffix);
    ASSERT_TRUE(original.created && copy.created);
    QString problem;
    // The server trusts its socket, so the password is never asked for; it
    // must not leak into the output or the file either way.
    QString const connection = makeReversePostgreSQL(server, original.name, &problem) + QStringLiteral("unused-Secret");
    // On failure the helper returns an empty string, which leaves only the appended text.
    // Comparing with that text therefore stands in for the isEmpty() check used with SQLite.
    ASSERT_NE(connection, QStringLiteral("unused-Secret")) << problem.toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const modelFile = folder.filePath(QStringLiteral("reversed.pmx"));
    ToolRun const reversed = pmtool({QStringLiteral("reverse"), QStringLiteral("--db"), QStringLiteral("postgresql"),
                                     QStringLiteral("--connect"), connection, QStringLiteral("-o"), modelFile});
    ASSERT_EQ(reversed.exitCode, 0) << reversed.errors.toStdString();
    EXPECT_EQ(lines(linesWith(reversed.errors, QStringLiteral("WARNING"))), "") << reversed.errors.toStdString();
    EXPECT_TRUE(reversed.errors.endsWith(QStringLiteral("INFO: Reverse engineer done.\n")))
        << reversed.errors.toStdString();
    EXPECT_FALSE(reversed.errors.contains(QStringLiteral("unused-Secret")));
    // The file is searched as raw bytes, so the text would be found wherever in the model it had
    // been stored.
    QFile written(modelFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("unused-Secret"));
    ReversedModel model(modelFile);
    ASSERT_NE(model.model, nullptr) << model.problems.join(QLatin1Char('\n')).toStdString();

    ToolRun const script = pmtool({QStringLiteral("sql"), QStringLiteral("--create-only"), modelFile});
    ASSERT_EQ(script.exitCode, 0) << script.errors.toStdString();
    // The model holds no schemas of its own: the empty database gets them first.
    ToolRun const ran = server.psql(QStringLiteral("CREATE SCHEMA sales;\nCREATE SCHEMA stock;\n") + script.output,
                                    copy.name);
    ASSERT_TRUE(ran.ok()) << ran.errors.toStdString() << "\n" << script.output.toStdString();
    QStringList const before = postgresqlDetails(server, original.name, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    QStringList const after = postgresqlDetails(server, copy.name, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The schemas are created by hand above, yet a table put in the wrong schema still shows up,
    // because the table lines carry the schema name.
    EXPECT_EQ(lines(after), lines(before));
}

// The server name is the new temporary folder. The PostgreSQL client library takes a name that
// starts with a slash as a socket directory, and this one holds no socket, so the attempt fails
// without any server being involved.
TEST(ReverseRoundTrip, AFailedConnectionIsReportedWithoutThePasswordAndWritesNothing)
{
    Modules modules;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const modelFile = folder.filePath(QStringLiteral("never.pmx"));
    ToolRun const run = pmtool({QStringLiteral("reverse"), QStringLiteral("--db"), QStringLiteral("postgresql"),
                                QStringLiteral("--connect"),
                                QStringLiteral("Driver=PostgreSQL Unicode;Servername=%1;Port=1;Database=none;"
                                               "Uid=postgres;Pwd=s3cret-Word")
                                    .arg(folder.path()),
                                QStringLiteral("-o"), modelFile});
    // The exit code is 2, the same as for refused arguments, so the message is what tells the two
    // cases apart.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("cannot connect"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("s3cret-Word"))) << run.errors.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("s3cret-Word")));
    // A failed run must not leave even an empty model file behind.
    EXPECT_FALSE(QFile::exists(modelFile));
}

// The list names sale twice and puts it ahead of customer. The result must hold each table once,
// in the catalogue's order and not in that of the argument.
TEST(ReverseRoundTrip, ChosenTablesOnlyAndTheirReferencesAmongThemselves)
{
    Modules modules;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString problem;
    QString const connection = makeReverseSQLite(folder.path(), &problem);
    ASSERT_FALSE(connection.isEmpty()) << problem.toStdString();
    QString const modelFile = folder.filePath(QStringLiteral("chosen.pmx"));
    ToolRun const reversed =
        pmtool({QStringLiteral("reverse"), QStringLiteral("--db"), QStringLiteral("sqlite"), QStringLiteral("--connect"),
                connection, QStringLiteral("-o"), modelFile, QStringLiteral("--tables"),
                QStringLiteral("sale,customer,sale")});
    ASSERT_EQ(reversed.exitCode, 0) << reversed.errors.toStdString();
    ReversedModel model(modelFile);
    ASSERT_NE(model.model, nullptr) << model.problems.join(QLatin1Char('\n')).toStdString();
    QStringList tables;
    QStringList foreign;
    // Only the table and foreign key lines matter here; other kinds of line are passed over.
    for (QString const& line : modelCatalogue(model.model)) {
        if (line.startsWith(QStringLiteral("table|")))
            tables << line;
        if (line.startsWith(QStringLiteral("foreign|")))
            foreign << line;
    }
    // Comparing the whole list also catches a table that was pulled in without being asked for.
    EXPECT_EQ(lines(tables), "table|customer\ntable|sale");
    // The key to store, a table not chosen, is left out.
    EXPECT_EQ(lines(foreign), "foreign|sale|customer_id|customer|id");
}

// Each case leaves out one required option or gives one value that does not exist; everything else
// in it is valid, so the expected message can be tied to that single mistake.
TEST(ReverseRoundTrip, BadArgumentsAreRefusedAndWriteNothing)
{
    Modules modules;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString problem;
    QString const connection = makeReverseSQLite(folder.path(), &problem);
    ASSERT_FALSE(connection.isEmpty()) << problem.toStdString();
    QString const modelFile = folder.filePath(QStringLiteral("never.pmx"));
    struct Case {
        QStringList arguments;
        // Only a part of the error text is compared. For the unknown database type it is enough
        // that the refused name appears.
        char const* message;
    } const cases[] = {
        {{QStringLiteral("--db"), QStringLiteral("sqlite"), QStringLiteral("-o"), modelFile}, "--connect is missing"},
        {{QStringLiteral("--db"), QStringLiteral("sqlite"), QStringLiteral("--connect"), connection}, "-o is missing"},
        {{QStringLiteral("--db"), QStringLiteral("nosuch"), QStringLiteral("--connect"), connection, QStringLiteral("-o"),
          modelFile},
         "nosuch"},
        {{QStringLiteral("--db"), QStringLiteral("sqlite"), QStringLiteral("--connect"), connection, QStringLiteral("-o"),
          modelFile, QStringLiteral("--tables"), QStringLiteral("customer,nosuch")},
         "the database has no table 'nosuch'"},
    };
    // The cases share one output path, so a file written by an early case would make the later
    // ones fail as well; the first failure reported is the one to look at.
    for (Case const& c : cases) {
        ToolRun const run = pmtool(QStringList{QStringLiteral("reverse")} + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.message))) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(modelFile)) << c.message;
    }
}
