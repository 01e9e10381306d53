/*
 * Turns a model into a script, runs it through a command line tool and reads back what the
 * database then holds. Drop and create texts are joined kind by kind, and the result goes to
 * sqlite3 or psql over standard input. The model and both databases are then described as sorted
 * lines of the same shape, such as "column|T|C", so that a test can compare two plain string
 * lists. The line formats in the model walk and in the two SQL queries must therefore change
 * together.
 */
#include "ScriptSupport.h"

#include "PMColumn.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMIndex.h"
#include "PMKey.h"
#include "PMProcedure.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"

#include <QFile>

namespace moduletest {

namespace {

// Walks the model's direct children, keeping their order; columns, keys and indexes below a table
// are not reached. qobject_cast also accepts subclasses, so a module's own table class is found as
// PMTableNormal, and a T that is the base of another kind would pick up that kind too.
template <typename T>
QList<T*> direct(PMModel* model)
{
    QList<T*> found;
    for (QObject* child : model->children())
        if (T* object = qobject_cast<T*>(child))
            found.append(object);
    return found;
}

// Joins the drop statements of one kind. An object adds nothing when its switch is off or when its
// text is empty, as with a domain in SQLite.
template <typename T>
QString drops(PMModel* model)
{
    QString text;
    for (T* object : direct<T>(model))
        if (object->getIsCreateSQLDrop())
            text += object->getSQLDrop(false);
    return text;
}

// Works like drops(), but on a separate switch, so an object can be created without being dropped
// first.
template <typename T>
QString creates(PMModel* model)
{
    QString text;
    for (T* object : direct<T>(model))
        if (object->getIsCreateSQLCreate())
            text += object->getSQLCreate(false);
    return text;
}

// Skipping empty parts removes the piece after the final newline; otherwise the tool's output
// would hold an empty line that the model's list lacks.
QStringList sortedLines(QString const& text)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

} // namespace

QString scriptOf(PMModel* model)
{
    // All drops precede all creates, so that a second run clears what the first one made. Among
    // the creates, domains precede the tables whose columns use them, normal tables precede the
    // derived ones that inherit them, references follow both tables they join, and functions
    // precede the triggers that execute them.
    return drops<PMReference>(model) + drops<PMTableNormal>(model) + drops<PMTableDerived>(model) +
           drops<PMView>(model) + drops<PMSequence>(model) + drops<PMProcedure>(model) + drops<PMFunction>(model) +
           drops<PMTrigger>(model) + drops<PMDomain>(model) + creates<PMDomain>(model) +
           creates<PMTableNormal>(model) + creates<PMTableDerived>(model) + creates<PMReference>(model) +
           creates<PMView>(model) + creates<PMSequence>(model) + creates<PMProcedure>(model) +
           creates<PMFunction>(model) + creates<PMTrigger>(model);
}

// Blocks until the tool ends. The exit code stays at -1 when the program does not start, so ok()
// is false in that case too.
ToolRun runProgram(QString const& program, QStringList const& arguments, QString const& input)
{
    ToolRun run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        run.errors = program + QStringLiteral(" did not start");
        return run;
    }
    process.write(input.toUtf8());
    // The tool reads its script from standard input and needs the end of input to finish; with the
    // channel left open it would wait for more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // A crashed process has no meaningful exit code, so it gets -1, which ok() rejects like any
    // other non-zero code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

PostgreSQLServer postgresqlServer()
{
    // The inner value fills the base class of the aggregate; PostgreSQLServer adds psql() but no
    // fields.
    return {testsupport::postgresqlState()};
}

// Runs the script as user postgres. -X ignores a personal start file, and -q, -A and -t leave bare
// rows without command tags, padding or headers, which the catalogue comparison depends on.
// ON_ERROR_STOP ends the run with a non-zero code at the first error instead of carrying on. The
// SET line shares the script's session, so it holds for all statements after it.
ToolRun PostgreSQLServer::psql(QString const& script, QString const& database) const
{
    // Notices (an IF EXISTS that finds nothing) are not errors.
    return runProgram(bin + QStringLiteral("/psql"),
                      {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                       QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), socket,
                       QStringLiteral("-p"), port, QStringLiteral("-U"), QStringLiteral("postgres"),
                       QStringLiteral("-d"), database},
                      QStringLiteral("SET client_min_messages = warning;\n") + script);
}

QStringList modelCatalogue(PMModel* model)
{
    QStringList lines;
    // Both table kinds go through their common base; their order does not matter, since the lines
    // are sorted at the end.
    QList<PMTableBase*> tables;
    for (PMTableNormal* table : direct<PMTableNormal>(model))
        tables << table;
    for (PMTableDerived* table : direct<PMTableDerived>(model))
        tables << table;
    for (PMTableBase* table : tables) {
        QString const name = table->getName();
        lines << QStringLiteral("table|") + name;
        for (MVCModel* column : table->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1))
            lines << QStringLiteral("column|") + name + QLatin1Char('|') + column->getName();
        for (MVCModel* object : table->getModels(QString(), QString(), QStringLiteral("PMKey"), -1)) {
            auto* key = static_cast<PMKey*>(object);
            // One line per column of a key, not per key: a unique key on b and c of table t gives
            // "unique|t|b" and "unique|t|c".
            for (MVCModel* pairObject : key->getRefExpressionColumns()) {
                auto* pair = static_cast<PMRefExpression*>(pairObject);
                // The first matching kind wins. A foreign key without a parent table is left out,
                // as there is no table name to write for it.
                if (key->getPrimary())
                    lines << QStringLiteral("primary|") + name + QLatin1Char('|') + pair->getChildColumn();
                else if (key->getUnique())
                    lines << QStringLiteral("unique|") + name + QLatin1Char('|') + pair->getChildColumn();
                else if (key->getForeign() && key->getParentTableObject())
                    lines << QStringLiteral("foreign|") + name + QLatin1Char('|') + pair->getChildColumn() +
                                 QLatin1Char('|') + key->getParentTableObject()->getName() + QLatin1Char('|') +
                                 pair->getParentColumn();
            }
        }
        // An index that serves a key is skipped, because both database queries leave out the
        // indexes behind primary and unique constraints.
        for (MVCModel* object : table->getModels(QString(), QString(), QStringLiteral("PMIndex"), -1))
            if (!static_cast<PMIndex*>(object)->isUsedByPMKey())
                lines << QStringLiteral("index|") + object->getName();
    }
    for (PMView* view : direct<PMView>(model))
        lines << QStringLiteral("view|") + view->getName();
    for (PMTrigger* trigger : direct<PMTrigger>(model))
        lines << QStringLiteral("trigger|") + trigger->getName();
    for (PMSequence* sequence : direct<PMSequence>(model))
        lines << QStringLiteral("sequence|") + sequence->getName();
    lines.sort();
    return lines;
}

// Writes to problem only on failure, so the caller passes an empty string and tests whether it
// stayed empty. Whatever lines were read are returned in both cases.
QStringList sqliteCatalogue(QString const& databaseFile, QString* problem)
{
    // Origin 'u' keeps unique constraints and leaves out indexes from CREATE UNIQUE INDEX. The
    // indexes SQLite makes by itself have no SQL text, so the test on sql keeps those that a
    // script created. A pk above 0 is the column's position in the primary key.
    static char const query[] =
        "SELECT 'table|' || name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%';\n"
        "SELECT 'column|' || m.name || '|' || p.name FROM sqlite_master m, pragma_table_info(m.name) p\n"
        "  WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%';\n"
        "SELECT 'primary|' || m.name || '|' || p.name FROM sqlite_master m, pragma_table_info(m.name) p\n"
        "  WHERE m.type = 'table' AND p.pk > 0;\n"
        "SELECT 'unique|' || m.name || '|' || i.name FROM sqlite_master m, pragma_index_list(m.name) l,\n"
        "  pragma_index_info(l.name) i WHERE m.type = 'table' AND l.origin = 'u';\n"
        "SELECT 'foreign|' || m.name || '|' || f.\"from\" || '|' || f.\"table\" || '|' || f.\"to\"\n"
        "  FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table';\n"
        "SELECT 'index|' || name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL;\n"
        "SELECT 'view|' || name FROM sqlite_master WHERE type = 'view';\n"
        "SELECT 'trigger|' || name FROM sqlite_master WHERE type = 'trigger';\n";
    ToolRun const run = runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), databaseFile},
                               QString::fromLatin1(query));
    if (!run.ok())
        *problem = run.errors;
    return sortedLines(run.output);
}

QStringList postgresqlCatalogue(PostgreSQLServer const& server, QString const& database, QString* problem)
{
    // Columns numbered below 1 belong to the system, and dropped ones remain in pg_attribute with
    // a mark, so both are filtered out. unnest() walks the two key arrays in step: (2,3) and (1,4)
    // give the pairs 2-1 and 3-4, matching child and parent columns by position. Internal triggers
    // are the ones PostgreSQL adds for constraints.
    static char const query[] =
        "SELECT 'table|' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
        "  WHERE n.nspname = 'public' AND c.relkind = 'r'\n"
        "UNION ALL SELECT 'column|' || c.relname || '|' || a.attname FROM pg_attribute a\n"
        "  JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace\n"
        "  WHERE n.nspname = 'public' AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped\n"
        "UNION ALL SELECT CASE k.contype WHEN 'p' THEN 'primary|' ELSE 'unique|' END || c.relname || '|' || a.attname\n"
        "  FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace\n"
        "  JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY (k.conkey)\n"
        "  WHERE n.nspname = 'public' AND k.contype IN ('p', 'u')\n"
        "UNION ALL SELECT 'foreign|' || c.relname || '|' || a.attname || '|' || pc.relname || '|' || pa.attname\n"
        "  FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace\n"
        "  JOIN pg_class pc ON pc.oid = k.confrelid CROSS JOIN LATERAL unnest(k.conkey, k.confkey) AS u(ck, pk)\n"
        "  JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = u.ck\n"
        "  JOIN pg_attribute pa ON pa.attrelid = pc.oid AND pa.attnum = u.pk\n"
        "  WHERE n.nspname = 'public' AND k.contype = 'f'\n"
        "UNION ALL SELECT 'index|' || i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid\n"
        "  JOIN pg_namespace n ON n.oid = i.relnamespace WHERE n.nspname = 'public' AND NOT EXISTS\n"
        "  (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.contype IN ('p', 'u'))\n"
        "UNION ALL SELECT 'view|' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
        "  WHERE n.nspname = 'public' AND c.relkind = 'v'\n"
        "UNION ALL SELECT 'sequence|' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
        "  WHERE n.nspname = 'public' AND c.relkind = 'S'\n"
        "UNION ALL SELECT 'trigger|' || t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid\n"
        "  JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND NOT t.tgisinternal;\n";
    ToolRun const run = server.psql(QString::fromLatin1(query), database);
    if (!run.ok())
        *problem = run.errors;
    return sortedLines(run.output);
}

} // namespace moduletest
