// Model benchmarks: generates a model of N tables, saves it, reads it back
// and validates it, printing the time of each step and the peak memory.
//
//   pmbench generate N FILE   build a model of N tables and save it
//   pmbench load FILE         read the file
//   pmbench save FILE         read the file and save it again
//   pmbench validate FILE     read the file and validate it at level High
//   pmbench script FILE       read the file and make its SQL script, every object included
//   pmbench print FILE OUT    read the file and print its report into the PDF file OUT
//   pmbench html FILE DIR     read the file and write its HTML documentation into DIR
//   pmbench reverse MODULE CONNECTION
//                             reverse engineer every object of a live database

#include "MVCContainer.h"
#include "PMColumn.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMModelDocument.h"
#include "PMProcedure.h"
#include "PMSequence.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"
#include "SQLConnection.h"
#include "SQLiteModel.h"
#include "SQLiteModelFactory.h"
#include "PostgreSQLModelFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDirIterator>
#include <QFileInfo>
#include <QPrinter>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Linux gives ru_maxrss in kilobytes, so 204800 becomes 200.0 MB. The figure is the highest since
// the process began and never falls: the peak printed for a later step covers the earlier ones
// too.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The timer is read here and keeps running, so whatever the caller does between the step and this
// call counts as part of the step. Counting the objects is one such cost in generate and
// timedLoad.
void report(char const* step, qint64 objects, QElapsedTimer const& timer)
{
    std::printf("%-9s %8lld objects  %8.3f s  peak %7.1f MB\n", step, static_cast<long long>(objects),
                timer.nsecsElapsed() / 1e9, peakMegabytes());
}

qint64 objectCount(MVCModel* model)
{
    return model->getModels(QString(), QString(), QString(), -1).size();
}

// The texts handed to a column's setters as they stand; an empty text means the type has no such
// argument.
struct ColumnType {
    char const* type;
    char const* length;
    char const* precision;
    char const* scale;
};

// Indexed by the column number in generate, so the number of entries and the ten columns of a
// table must change together. Entry 5 is not read, because column 5 takes its type from a domain.
ColumnType const columnTypes[] = {
    {"INTEGER", "", "", ""},     {"VARCHAR", "80", "", ""}, {"NUMERIC", "", "10", "2"}, {"TEXT", "", "", ""},
    {"DATE", "", "", ""},        {"CHAR", "3", "", ""},     {"REAL", "", "", ""},       {"BOOLEAN", "", "", ""},
    {"TIMESTAMP", "", "", ""},   {"BLOB", "", "", ""},
};

// A primary key over the first column, an index over the second, and a
// foreign key from the third column to the primary key of an earlier table.
void addKeys(PMModel* model, PMTableNormal* table, int i, QList<PMTableNormal*> const& parents)
{
    // Key, index and line names are built from the table's name, which must therefore be set
    // before this call.
    QString const name = table->getName();
    PMKey* primary = table->getNewKey(QStringLiteral("pk_") + name, PMFlags::KeyPrimary, nullptr);
    primary->getNewRefExpression()->setChildColumn(QStringLiteral("c%1_0").arg(i));
    primary->setPrimary(true);

    PMIndex* index = table->getNewIndex();
    index->setName(QStringLiteral("idx_") + name);
    index->getNewIndexColumn()->setName(QStringLiteral("c%1_1").arg(i));

    // The first table has no earlier table to refer to and gets no foreign key.
    if (parents.isEmpty())
        return;
    // Spreads the references over the earlier tables, yet gives the same model on each run. The
    // unsigned product wraps at 32 bits by definition, where a signed one would be undefined. For
    // i = 2 it wraps to 1013904226, the shift gives 3960563, and with two parents the remainder 1
    // picks T00001.
    quint32 const spread = (static_cast<quint32>(i) * 2654435761u) >> 8;
    PMTableNormal* parent = parents.at(spread % parents.size());
    PMReference* line = model->getNewReference(QPoint(0, 0));
    line->setName(QStringLiteral("fk_") + name);
    // The key takes the line's name, so the line is named first; the line also goes in as the
    // key's third argument.
    PMKey* foreign = table->getNewKey(line->getName(), PMFlags::KeyForeign, line);
    line->doSetUp(table, parent);
    // A table enters parents after its own addKeys has run, so its primary key and the key's one
    // column exist and front() has an element to return.
    ModelList const parentPairs = parent->getKey(PMFlags::KeyPrimary)->getRefExpressionColumns();
    PMRefExpression* pair = foreign->getNewRefExpression();
    pair->setChildColumn(QStringLiteral("c%1_2").arg(i));
    // The parent column is what the parent's own key calls its child column: table 2 pairs c2_2
    // with c1_0 when T00001 is its parent.
    pair->setParentColumn(static_cast<PMRefExpression*>(parentPairs.front())->getChildColumn());
    foreign->setForeign(true);
}

// Builds the model in memory, then saves it, with a time for each of the two steps. The same N
// gives the same names, types and references, so runs can be compared. Returns 1 when the save
// fails.
int generate(int tables, QString const& file)
{
    QElapsedTimer timer;
    timer.start();
    MVCContainer project(nullptr, "bench");
    SQLiteModel* model = new SQLiteModel(&project);
    model->setName(QStringLiteral("bench"));
    model->setModule(QStringLiteral("sqlite"));

    // The domains are shared by the tables in turn: column 5 of table 7 takes Domain2, since 7 % 5
    // is 2.
    QList<PMDomain*> domains;
    for (int i = 0; i < 5; ++i) {
        PMDomain* domain = model->getNewDomain();
        domain->setName(QStringLiteral("Domain%1").arg(i));
        // The length comes before the type because PMDomain::setDataType rebuilds the type's text
        // from the arguments at once.
        domain->setLength(QStringLiteral("40"));
        domain->setDataType(QStringLiteral("VARCHAR"));
        domains.append(domain);
    }

    PMTableBase* previous = nullptr;
    QList<PMTableNormal*> parents;
    for (int i = 0; i < tables; ++i) {
        // Fifty tables to a row, 220 apart across and 260 down: table 123 lies at (5060, 520).
        QPoint at((i % 50) * 220, (i / 50) * 260);
        // Tables 19, 39, 59 and so on are derived. The table before such a one has i % 20 == 18,
        // so a derived table inherits from a normal one.
        bool derived = previous && i % 20 == 19;
        PMTableBase* table = derived ? static_cast<PMTableBase*>(model->getNewTableDerived(at))
                                     : static_cast<PMTableBase*>(model->getNewTable(at));
        // Padded to five digits, as in T00007; from 100000 on the name simply grows longer.
        table->setName(QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')));
        table->setCode(table->getName().toUpper());
        table->setComment(QStringLiteral("Table number %1").arg(i));
        for (int c = 0; c < 10; ++c) {
            PMColumn* column = table->getNewColumn();
            ColumnType const& columnType = columnTypes[c];
            column->setName(QStringLiteral("c%1_%2").arg(i).arg(c));
            // Column 0 carries the primary key, so it is the mandatory one.
            column->setMandatory(c == 0);
            if (c == 5) {
                // The type and its arguments come from the domain, so none are set on the column
                // itself.
                column->setDomain(domains.at(i % domains.size()));
            } else {
                column->setLength(QString::fromLatin1(columnType.length));
                column->setPrecision1(QString::fromLatin1(columnType.precision));
                column->setScale(QString::fromLatin1(columnType.scale));
                column->setDataType(QString::fromLatin1(columnType.type));
            }
        }
        if (derived) {
            PMInherit* line = model->getNewInherit(at);
            // The line begins at the derived table and ends at the table it inherits from.
            line->doGlue(DLine::EndBegin, table);
            line->doGlue(DLine::EndEnd, previous);
        } else {
            addKeys(model, static_cast<PMTableNormal*>(table), i, parents);
            // Appended after addKeys, so a table cannot become its own parent. Derived tables stay
            // out of the list, since they get no primary key here for a foreign key to point to.
            parents.append(static_cast<PMTableNormal*>(table));
        }
        previous = table;
    }
    // Counted before the report, so the count's own time is part of the generate step.
    qint64 objects = objectCount(model);
    report("generate", objects, timer);

    timer.restart();
    PMModelDocument::Result result;
    if (!PMModelDocument::save(model, file, &result)) {
        std::fprintf(stderr, "pmbench: %s\n", qPrintable(result.errors.join(QLatin1Char('\n'))));
        return 1;
    }
    report("save", objects, timer);
    // The size is read from the disk after the save was reported, outside its time.
    std::printf("%-9s %8lld bytes\n", "file", static_cast<long long>(QFileInfo(file).size()));
    return 0;
}

PMModel* load(MVCContainer* project, QString const& file, int validationLevel)
{
    PMModelDocument::Options options;
    // With -1 the caller asks for no validation level; the validate step passes ValidationHigh.
    options.validationLevel = validationLevel;
    PMModelDocument::Result result;
    PMModel* model = PMModelDocument::open(file, project, options, &result);
    // Warnings come first, then errors, and both are printed whether or not a model came back; a
    // returned model may therefore still have messages on stderr.
    for (QString const& message : std::as_const(result.warnings) + result.errors)
        std::fprintf(stderr, "pmbench: %s\n", qPrintable(message));
    return model;
}

// load, timed and reported with the model's object count; null when it fails.
PMModel* timedLoad(MVCContainer* project, QString const& file, int validationLevel, qint64* objects)
{
    QElapsedTimer timer;
    timer.start();
    PMModel* model = load(project, file, validationLevel);
    // On failure objects keeps the caller's value. The callers leave at once in that case, so the
    // count goes unused.
    if (!model)
        return nullptr;
    *objects = objectCount(model);
    report("load", *objects, timer);
    return model;
}

// The documentation into directory: the time, and the files and bytes written.
int html(QString const& file, QString const& directory)
{
    MVCContainer project(nullptr, "bench");
    qint64 objects = 0;
    PMModel* model = timedLoad(&project, file, -1, &objects);
    if (!model)
        return 1;
    QElapsedTimer timer;
    timer.start();
    // The result is kept instead of tested at once, so a failed export still prints its time and
    // totals before the exit code becomes 1.
    bool const written = model->doExportHTML(directory);
    report("html", objects, timer);
    qint64 files = 0;
    qint64 bytes = 0;
    // Counts the files found below directory, those of an earlier run included. Start with an
    // empty directory when the totals should stand for this run alone.
    QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
        bytes += it.fileInfo().size();
    }
    std::printf("%-9s %8lld files, %lld bytes\n", "html", static_cast<long long>(files),
                static_cast<long long>(bytes));
    return written ? 0 : 1;
}

// Prints to a PDF file through a high resolution printer on A4 pages. A failed print returns 1
// without a print line, unlike html, which reports first.
int print(QString const& file, QString const& out)
{
    MVCContainer project(nullptr, "bench");
    qint64 objects = 0;
    PMModel* model = timedLoad(&project, file, -1, &objects);
    if (!model)
        return 1;
    // Started before the printer is made, so setting the printer up is part of the measured time.
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(out);
    qint64 pages = 0;
    // Adds one for each progress signal of the model. The total is printed as texts, not as a
    // number of sheets in the PDF.
    QObject::connect(model, &DDiagram::signalUpdateProgress, [&pages] { ++pages; });
    if (!model->doPrintReport(&printer))
        return 1;
    report("print", objects, timer);
    std::printf("%-9s %8lld texts, %lld bytes\n", "print", static_cast<long long>(pages),
                static_cast<long long>(QFileInfo(out).size()));
    return 0;
}

// Serves load, save, validate and script: all of them load first, and load ends there with no
// branch of its own. The returned code tells whether the step ran; findings of a validation leave
// it at 0.
int run(char const* step, QString const& file)
{
    MVCContainer project(nullptr, "bench");
    // Validation runs with the level's rules and the file's stored severities, as pmtool's does.
    bool const validate = std::strcmp(step, "validate") == 0;
    qint64 objects = 0;
    // The level must be given at load time, because it is an option of opening the file and not an
    // argument of doValidateAll.
    PMModel* model = timedLoad(&project, file, validate ? MVCModel::ValidationHigh : -1, &objects);
    if (!model)
        return 1;
    QElapsedTimer timer;
    if (std::strcmp(step, "save") == 0) {
        timer.restart();
        PMModelDocument::Result result;
        // Writes over the file that was just read.
        if (!PMModelDocument::save(model, file, &result)) {
            std::fprintf(stderr, "pmbench: %s\n", qPrintable(result.errors.join(QLatin1Char('\n'))));
            return 1;
        }
        report("save", objects, timer);
    } else if (std::strcmp(step, "script") == 0) {
        timer.restart();
        // The kinds of object that are switched on for the script. A new kind must be added here,
        // or its objects keep the include switches they were loaded with.
        QMetaObject const* const kinds[] = {
            &PMTableNormal::staticMetaObject, &PMTableDerived::staticMetaObject, &PMView::staticMetaObject,
            &PMReference::staticMetaObject,   &PMSequence::staticMetaObject,     &PMDomain::staticMetaObject,
            &PMProcedure::staticMetaObject,   &PMFunction::staticMetaObject,     &PMTrigger::staticMetaObject,
        };
        for (MVCModel* object : model->getModels(QString(), QString(), QString(), -1)) {
            for (QMetaObject const* kind : kinds) {
                // inherits also accepts classes derived from a kind, so a module's own subclass of
                // PMTableNormal counts. The first match ends the search, as the two switches need
                // setting once.
                if (object->metaObject()->inherits(kind)) {
                    object->setCreateSQLDrop(true);
                    object->setCreateSQLCreate(true);
                    break;
                }
            }
        }
        // Switching the objects on has its own line, so the script time holds the generation
        // alone.
        report("include", objects, timer);
        timer.restart();
        qint64 messages = 0;
        QObject::connect(model, &PMModel::signalMessageGeneration, [&messages] { ++messages; });
        QString const script = model->getSQLScript();
        report("script", objects, timer);
        // Measured in UTF-8 bytes, so a letter such as é counts as two. The conversion comes after
        // the report and is not timed.
        std::printf("%-9s %8lld bytes, %lld messages\n", "script", static_cast<long long>(script.toUtf8().size()),
                    static_cast<long long>(messages));
    } else if (validate) {
        timer.restart();
        qint64 findings = 0;
        auto count = [&findings] { ++findings; };
        // Connected before doValidateAll, since signals sent earlier than the connection would be
        // missed.
        QObject::connect(model, &MVCModel::signalMessageValidateAll, count);
        model->doValidateAll();
        report("validate", objects, timer);
        std::printf("%-9s %8lld\n", "findings", static_cast<long long>(findings));
    }
    return 0;
}

// Sums the time the GUI thread spends handling one receiver's events of a
// range of types: the work of a reverse engineering between its pauses.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    // With no receiver and the empty range 0 to -1, nothing is timed until reverse fills these in.
    QObject* preceiver = nullptr;
    int nFirstType = 0;
    int nLastType = -1;
    qint64 nNanoseconds = 0;

    // Qt sends the events of the main thread through here. Those for another receiver or outside
    // the range go straight on; for the others the handler's running time is added up, and its
    // result is returned unchanged.
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (receiver != preceiver || event->type() < nFirstType || event->type() > nLastType)
            return QApplication::notify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        bool const handled = QApplication::notify(receiver, event);
        nNanoseconds += timer.nsecsElapsed();
        return handled;
    }
};

// Reads the names of the objects first, then starts the reverse engineering of all of them, and
// runs an event loop until the model signals the end. The project is itself the connection, and
// the model is created under it.
int reverse(TimingApplication* app, QString const& module, QString const& connection)
{
    SQLConnection project(nullptr, "bench");
    project.setConnectionString(connection);
    if (!project.doConnect(false)) {
        std::fprintf(stderr, "pmbench: cannot connect: %s\n", qPrintable(project.getConnection()->getLastError()));
        return 1;
    }
    PMModelDocument::Result result;
    // The module must be one that main registered; otherwise the errors are printed and the result
    // is 1.
    PMModel* model = PMModelDocument::create(module, &project, &result);
    if (!model) {
        std::fprintf(stderr, "pmbench: %s\n", qPrintable(result.errors.join(QLatin1Char('\n'))));
        return 1;
    }
    // Started after the connection is open, so connecting is in none of the times.
    QElapsedTimer total;
    total.start();
    QElapsedTimer timer;
    timer.start();
    QMap<ObjectType, QStringList> chosen;
    qint64 names = 0;
    // Walks the enumeration by number, so the kinds to read must lie without gaps between
    // ObjectTable and ObjectDomain.
    for (int kind = ObjectTable; kind <= ObjectDomain; ++kind) {
        chosen.insert(ObjectType(kind), model->getNames(ObjectType(kind), project.getConnection()));
        names += chosen.value(ObjectType(kind)).size();
    }
    qint64 const namesTime = timer.nsecsElapsed();
    report("names", names, timer);

    // Set after the names were read, whose time is already in namesTime and must not be counted
    // again. Both limits belong to the range, which makes nine event types.
    app->preceiver = model;
    app->nFirstType = 1124;
    app->nLastType = 1132;
    QEventLoop loop;
    bool halted = false;
    // The handlers are connected before the start, so that no signal is lost. Having loop as
    // context, they are disconnected when it goes.
    QObject::connect(model, &PMModel::signalReverseEngineerFinished, &loop, [&](bool wasHalted) {
        halted = wasHalted;
        loop.quit();
    });
    qint64 warnings = 0;
    QObject::connect(model, &PMModel::signalMessageReverse, &loop, [&](QString const& severity, QString const& text) {
        if (severity != QLatin1String("INFO")) {
            ++warnings;
            std::fprintf(stderr, "pmbench: %s: %s\n", qPrintable(severity), qPrintable(text));
        }
    });
    timer.restart();
    if (!model->slotReverseEngineer(chosen))
        return 1;
    // Blocks until the finish handler calls quit. The model's events handled meanwhile pass
    // through notify and are timed there.
    loop.exec();
    app->preceiver = nullptr;
    qint64 const objects = objectCount(model);
    report("reverse", objects, timer);
    double const wall = total.nsecsElapsed() / 1e9;
    // The work is the names plus the timed events, and what remains of the wall time is shown as
    // pauses. With 10 s wall, 2 s names and 5 s objects, 7 s are work and 3 s pauses. Counting the
    // objects after the run also falls into the remainder.
    double const busy = (namesTime + app->nNanoseconds) / 1e9;
    std::printf("%-9s wall %.3f s, outside the pauses %.3f s (names %.3f s, objects %.3f s), pauses %.3f s\n",
                "reverse", wall, busy, namesTime / 1e9, app->nNanoseconds / 1e9, wall - busy);
    std::printf("%-9s %lld messages other than INFO%s\n", "reverse", static_cast<long long>(warnings),
                halted ? ", halted" : "");
    return halted ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A platform named in the environment is kept; offscreen is the default that lets the
    // benchmarks run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv here, so the tests on argc below see what is
    // left.
    TimingApplication app(argc, argv);
    // Registration takes a pointer, so the factories are static and outlive the calls that use
    // them.
    static SQLiteModelFactory sqlite;
    PMModelDocument::registerModule(&sqlite);
    static PostgreSQLModelFactory postgresql;
    PMModelDocument::registerModule(&postgresql);
    // atoi gives 0 for a text that is no number, and N = 0 saves a model with the domains and no
    // tables.
    if (argc == 4 && std::strcmp(argv[1], "generate") == 0)
        return generate(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && (!std::strcmp(argv[1], "load") || !std::strcmp(argv[1], "save") || !std::strcmp(argv[1], "validate") ||
                      !std::strcmp(argv[1], "script")))
        return run(argv[1], QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "html") == 0)
        return html(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "print") == 0)
        return print(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "reverse") == 0)
        return reverse(&app, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    std::fprintf(stderr, "usage: pmbench generate N FILE | load FILE | save FILE | validate FILE | script FILE"
                         " | html FILE DIR | print FILE OUT.pdf | reverse MODULE CONNECTION\n");
    // 2 stands for wrong arguments, 1 for a step that failed.
    return 2;
}
