/*
 * Runs one pmtool command line: run() picks the command, and its method parses the arguments,
 * opens or creates a model under pproject, works on it and returns an exit code. Results gather in
 * pendingOutput and reach standard output in blocks, while messages go to standard error at once.
 * outputError is shared by all result output: once it is set, further results are dropped and
 * run() ends with a failure. The commands table supplies the names, usage and help, but the
 * branches in run() and the option lists in the methods are written separately and must be kept in
 * step with it.
 */
#include "PMTool.h"

#include "MVCContainer.h"
#include "PMModel.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMModelDocument.h"
#include "PMProcedure.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"
#include "PostgreSQLModelFactory.h"
#include "SQLConnection.h"
#include "SQLiteModelFactory.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>
#include <QHash>
#include <QSet>
#include <QObject>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

void writeTo(std::FILE* stream, QString const& text)
{
    // The temporary byte array lives until fputs returns, so the pointer into it stays valid.
    // fputs stops at the first null byte, so a null character in the text would cut it there.
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// The result on standard output, written in large blocks; the first failure
// (an errno value) is kept and ends the output.
QByteArray pendingOutput;
// Zero while writing works. It is never set back, so one failure silences the results for the rest
// of the process.
int outputError = 0;

// write() may accept only part of a block, so the loop moves on by the count it returns: of 70000
// bytes with 65536 accepted, the next call offers the remaining 4464.
void flushOutput()
{
    char const* data = pendingOutput.constData();
    qsizetype left = pendingOutput.size();
    while (left > 0 && outputError == 0) {
        ssize_t const written = ::write(STDOUT_FILENO, data, std::size_t(left));
        if (written < 0) {
            // An interrupted call is repeated with the same data and count; with another errno the
            // continue leads to the loop condition, which then ends the loop.
            if (errno != EINTR)
                outputError = errno;
            continue;
        }
        data += written;
        left -= written;
    }
    // Cleared after a failure too, so the unsent rest is dropped and not tried again.
    pendingOutput.clear();
}

// Lines only wait here until 65536 bytes or more have gathered. run() flushes the remainder at the
// end, so a command need not do it.
void printLine(QString const& text)
{
    if (outputError != 0)
        return;
    pendingOutput += text.toUtf8();
    pendingOutput += '\n';
    if (pendingOutput.size() >= 64 * 1024)
        flushOutput();
}

// Text as it stands, without a line feed added.
void printText(QString const& text)
{
    if (outputError != 0)
        return;
    pendingOutput += text.toUtf8();
    // Flushed at once whatever its size; lines still waiting from earlier calls stand before it in
    // the buffer, so the order is kept.
    flushOutput();
}

// The prefix is put once, before the whole text: when several errors are joined with line feeds,
// only the first line carries it.
void printMessage(QString const& text)
{
    writeTo(stderr, QStringLiteral("pmtool: ") + text);
}

// Options that take a value, per command; everything else starting with "-" is
// refused. "--name=value" and "--" (end of options) are understood.
struct Arguments {
    // In the order given, with a lone "-" and everything after "--" among them.
    QStringList positional;
    // Keyed by the option with its dashes, such as "--db". A key can be trusted to come from a
    // single use, as parseArguments refuses a repeated option.
    QHash<QString, QString> options;
};

// The arguments without the switches that take no value (before a "--"),
// and which of those switches were given.
QStringList takeSwitches(QStringList const& arguments, QStringList const& switches, QStringList* given)
{
    QStringList rest;
    bool optionsDone = false;
    for (QString const& argument : arguments) {
        // Only the bare form matches. "--force=yes" stays in the rest, where parseArguments
        // refuses it as an unknown option.
        if (!optionsDone && switches.contains(argument)) {
            given->append(argument);
            continue;
        }
        // The "--" itself is passed on, so that parseArguments still sees where the options end.
        if (argument == QLatin1String("--"))
            optionsDone = true;
        rest << argument;
    }
    return rest;
}

// Walks the arguments once. On false, problem holds the message and parsed may be partly filled,
// so callers must not use it. With "--level" in valueOptions, the arguments m.x --level=Low give
// one positional, m.x, and the option "--level" with the value Low.
bool parseArguments(QStringList const& arguments, QStringList const& valueOptions, Arguments* parsed,
                    QString* problem)
{
    bool optionsDone = false;
    for (int i = 0; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        // Handled before any option test, so after "--" even a file name starting with a dash is
        // accepted as positional.
        if (optionsDone || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            parsed->positional << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsDone = true;
            continue;
        }
        QString value;
        // Needed apart from value, because "--db=" gives an empty value on purpose, while "--db"
        // alone must take the next argument.
        bool hasValue = false;
        int const equals = argument.indexOf(QLatin1Char('='));
        // The split is at the first equals sign, so the value may hold more of them:
        // "--connect=Driver=SQLite3" gives "--connect" and "Driver=SQLite3". Short options are not
        // split, so "-o=x" is looked up whole and refused.
        if (argument.startsWith(QLatin1String("--")) && equals > 0) {
            value = argument.mid(equals + 1);
            argument = argument.left(equals);
            hasValue = true;
        }
        // Tested after the split, so that the name is compared without its value and the message
        // shows the name alone.
        if (!valueOptions.contains(argument)) {
            *problem = QStringLiteral("unknown option '%1'").arg(argument);
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                *problem = QStringLiteral("option '%1' needs a value").arg(argument);
                return false;
            }
            // The next argument is the value whatever it looks like, even when it starts with a
            // dash or is "--". The increment keeps the loop from reading it again as an argument
            // of its own.
            value = arguments.at(++i);
        }
        // A repeated option is an error, so neither value silently wins over the other.
        if (parsed->options.contains(argument)) {
            *problem = QStringLiteral("option '%1' given twice").arg(argument);
            return false;
        }
        parsed->options.insert(argument, value);
    }
    return true;
}

struct BitName {
    unsigned int bit;
    char const* name;
};

// Prints the value in hexadecimal, then the names of its set bits in table order, then whatever no
// entry covers as one number. With names for bits 1 and 2 only, the value 5 gives "0x5 (" with the
// name of bit 1, then "other bits 0x4)"; zero gives "0x0 (none)".
QString describeBits(unsigned int value, BitName const* names, int count)
{
    QStringList parts;
    unsigned int known = 0;
    for (int i = 0; i < count; ++i) {
        // Collects each named bit whether set or not, so that masking with its complement leaves
        // just the unnamed ones.
        known |= names[i].bit;
        if (value & names[i].bit)
            parts << QString::fromLatin1(names[i].name);
    }
    if (unsigned int const other = value & ~known)
        parts << QStringLiteral("other bits 0x%1").arg(other, 0, 16);
    return QStringLiteral("0x%1 (%2)").arg(value, 0, 16).arg(parts.isEmpty() ? QStringLiteral("none")
                                                                            : parts.join(QStringLiteral(", ")));
}

BitName const createOptionBits[] = {
    {PMFlags::CreateCompactPrimaryKeys, "compact primary keys"},
    {PMFlags::CreateCompactUniqueKeys, "compact unique keys"},
    {PMFlags::CreateCompactForeignKeys, "compact foreign keys"},
    {PMFlags::CreateForeignKeysOutside, "foreign keys outside the table definition"},
    {PMFlags::CreateParseViews, "parse view definitions"},
    {PMFlags::CreateKeyIndexes, "generate indexes for primary keys"},
    {PMFlags::CreateScriptRunning, "script being generated"},
};

BitName const columnCreateOptionBits[] = {
    {PMFlags::ColumnCreateLength, "length"},         {PMFlags::ColumnCreatePrecision1, "precision 1"},
    {PMFlags::ColumnCreatePrecision2, "precision 2"}, {PMFlags::ColumnCreateScale, "scale"},
    {PMFlags::ColumnCreateArray, "array"},
};

BitName const displayFlagBits[] = {
    {PMFlags::DisplayDataTypes, "data types"},         {PMFlags::DisplayDomainNames, "domain names"},
    {PMFlags::DisplayTypeArguments, "type arguments"}, {PMFlags::DisplayDefaults, "defaults"},
    {PMFlags::DisplayMandatory, "mandatory"},
};

struct Kind {
    char const* className;
    char const* label;
};

// The order here is the order of the count lines in doInfo, whose array of counts takes its size
// from this table. className is compared by QObject::inherits, so it must be spelled exactly as
// the class's meta-object has it, or the count stays at zero.
Kind const kinds[] = {
    {"PMTableNormal", "Tables"},
    {"PMTableDerived", "Derived tables"},
    {"PMColumn", "Columns"},
    {"PMKey", "Keys"},
    {"PMIndex", "Indexes"},
    {"PMReference", "References"},
    {"PMInherit", "Inheritance lines"},
    {"PMView", "Views"},
    {"PMDomain", "Domains"},
    {"PMRule", "Rules"},
    {"PMProcedure", "Procedures"},
    {"PMFunction", "Functions"},
    {"PMTrigger", "Triggers"},
    {"PMSequence", "Sequences"},
};

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// Appends text as UTF-8 on one line of the tab-separated output: tabs and
// line breaks become spaces.
void appendOneLine(QByteArray& out, QStringView text)
{
    // One byte for each UTF-16 unit is reserved first. Pure ASCII text fills that room exactly and
    // is done without a temporary string.
    qsizetype start = out.size();
    out.resize(start + text.size());
    char* ascii = out.data() + start;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        char16_t const c = text[i].unicode();
        // The first unit outside ASCII ends the quick path; i then tells how many bytes are
        // already in place.
        if (c >= 0x80)
            break;
        ascii[i] = (c == u'\t' || c == u'\n' || c == u'\r') ? ' ' : char(c);
    }
    if (i == text.size())
        return;
    // Those three are single bytes in UTF-8 and never part of a longer sequence.
    out.resize(start + i);
    // The resize has cut the unused room, and start now marks where the converted part begins, so
    // the loop below scans only that part. For "né" the quick path writes one byte, the buffer is
    // cut to it, and the two bytes of the accented letter follow.
    start = out.size();
    out += text.mid(i).toUtf8();
    for (qsizetype j = start; j < out.size(); ++j)
        if (out[j] == '\t' || out[j] == '\n' || out[j] == '\r')
            out[j] = ' ';
}

// Appends the names along a finding's path, joined by "/"; object-id items
// are resolved below the object before them.
void appendPathText(QByteArray& out, VTLObjectPathList const& path, PMModel* model)
{
    // The object in which the next object-id item is looked up. It is null at the start and again
    // after an item that led to no object; the model then serves as the owner.
    MVCModel const* current = nullptr;
    bool first = true;
    for (VTLObjectPathItem const& item : path) {
        if (!first)
            out += '/';
        first = false;
        if (item.getType() == VTLObjectPathItem::TypeObject) {
            // The cast gives null for a missing object or one that is no MVCModel; the name kept
            // in the path item is printed in that case.
            MVCModel* object = qobject_cast<MVCModel*>(item.getObject());
            current = object;
            appendOneLine(out, object ? object->getName() : item.getName());
        } else if (item.getType() == VTLObjectPathItem::TypeOID) {
            MVCModel const* owner = current ? current : model;
            current = owner->getChild(item.getOID());
            if (current) {
                appendOneLine(out, current->getName());
            } else {
                // An id without a matching child still gets its place in the path, as a number
                // such as "#42".
                out += '#';
                out += QByteArray::number(item.getOID());
            }
        } else {
            // A plain name leads to no object, so current is left alone and a later id is still
            // resolved below the last object found.
            appendOneLine(out, item.getName());
        }
    }
}

// The database modules pmtool opens.
// Whether file ends with the "%%EOF" marker of a finished PDF (white space
// may follow it).
bool isCompletePdf(QString const& fileName)
{
    QFile file(fileName);
    // The marker is five bytes long, so a shorter file, an empty one included, cannot hold it.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5)
        return false;
    // Reads at most the last 64 bytes, or the whole file when it is smaller, so the cost does not
    // grow with the report. White space after the marker counts within those 64 bytes.
    qint64 const tail = std::min<qint64>(file.size(), 64);
    if (!file.seek(file.size() - tail))
        return false;
    // A failed read gives an empty array, which does not end with the marker, so it also counts as
    // incomplete.
    return file.read(tail).trimmed().endsWith("%%EOF");
}

// registerModule is handed the addresses of the factories, so they are function statics and
// outlive every command. The constructor and each call of withModuleNames come here, so the same
// two addresses are registered repeatedly.
void registerModules()
{
    static SQLiteModelFactory sqlite;
    PMModelDocument::registerModule(&sqlite);
    static PostgreSQLModelFactory postgresql;
    PMModelDocument::registerModule(&postgresql);
}

// The text with "%1" standing for the module names.
QString withModuleNames(char const* text)
{
    // Registered here as well, so that the list of names does not depend on a PMTool having been
    // made before.
    registerModules();
    QString const names = PMModelDocument::getModuleNames().join(QStringLiteral(", "));
    // replace() fills each "%1" and lets a text without one pass unchanged; arg() would print a
    // warning for such a text.
    return QString::fromLatin1(text).replace(QLatin1String("%1"), names);
}

struct Command {
    char const* name;
    char const* synopsis;
    char const* summary; // "%1": the module names
    char const* details; // the options and results; "%1": the module names
    char const* exitCodes;
    // Read only by asksForHelp, to step over the values. Each command's method gives
    // parseArguments a list of its own, and the two must name the same options.
    QStringList valueOptions;
};

// The order here is the order of the rows in getUsage(). A new entry also needs a branch in run():
// a name found here but not tested there ends up in doValidate.
Command const commands[] = {
    {"new", "--db MODULE FILE", "write an empty model file (modules: %1)",
     "Writes an empty model of the database module to FILE; an existing file is never replaced.\n"
     "  --db MODULE   the database module (%1)",
     "0 done, 2 failure", {QStringLiteral("--db")}},
    {"info", "FILE", "counts of objects, grammar and options",
     "Prints the model's name, module and grammar, the count of each kind of object and the model's options.",
     "0 done, 2 failure", {}},
    {"resave", "FILE [-o OUT] [--force]", "load the model and save it again (to OUT)",
     "Loads the model and saves it again, in place or to OUT.\n"
     "  -o OUT        the file to write instead of FILE\n"
     "  --force       overwrite a file written by a newer version of the model format",
     "0 done, 2 failure", {QStringLiteral("-o")}},
    {"validate", "FILE [--level L]", "check the model; L is Low, Medium or High (default)",
     "Checks the model and prints one finding a line: SEVERITY<TAB>path<TAB>text.\n"
     "  --level L     the validation level: Low, Medium or High (default)",
     "0 no error found, 1 an error found, 2 failure", {QStringLiteral("--level")}},
    {"sql", "FILE [--create-only] [--no-script-comments]", "the SQL script that drops and creates the database",
     "Prints the model's SQL script, every object included: the comment header, the drop part and the\n"
     "create part. Progress messages go to standard error as SEVERITY: text.\n"
     "  --create-only          no drop part\n"
     "  --no-script-comments   no comment header and no section banners",
     "0 done, 2 failure", {}},
    {"reverse", "--db MODULE --connect CONNECTION -o FILE [--tables A,B,...]",
     "read a live database over ODBC into a new model file",
     "Reads the objects of a live database over ODBC into a new model of the database module and\n"
     "writes it to FILE. Every object of every kind the module reads is taken, or, with --tables,\n"
     "only the tables named (as the database lists them, e.g. schema.name). The model's messages go to\n"
     "standard error as SEVERITY: text, one line per object and one per kind.\n"
     "  --db MODULE          the database module (%1)\n"
     "  --connect CONNECTION the ODBC connection string, e.g. \"Driver=SQLite3;Database=FILE\"\n"
     "  -o FILE              the model file to write\n"
     "  --tables A,B,...     the tables to read (default: all)",
     "0 done, 2 failure (no connection, an error, a halted run)",
     {QStringLiteral("--db"), QStringLiteral("--connect"), QStringLiteral("-o"), QStringLiteral("--tables")}},
    {"print", "FILE OUT.pdf", "the printed report of the model as a PDF file",
     "Prints the model's report (summary, object list and a page for each object) into the PDF file\n"
     "OUT.pdf, which is replaced only once the report is complete.",
     "0 done, 2 failure (\"Could not begin printing.\" when OUT.pdf cannot be written)", {}},
    {"html", "FILE DIR", "write the model's HTML documentation into DIR",
     "Writes the HTML documentation of the model into DIR (made when missing; files of the same names\n"
     "in an existing folder are replaced): index.html, the object list, the summary, the style sheet,\n"
     "the pictures under pics and one page per object. Pages that cannot be written are named on\n"
     "standard error and the others are still written.",
     "0 done, 2 failure (a page not written, an unreadable model)", {}},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid.
Command const* findCommand(QString const& name)
{
    for (Command const& command : commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// True when "--help" or "-h" stands among the options (not as an option's
// value, nor after "--").
bool asksForHelp(Command const& command, QStringList const& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        QString const& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return true;
        // Steps over the value, so "resave m.x -o --help" names an output file and asks for no
        // help. The joined form "--level=Low" does not match the list and needs no step, as its
        // value is in the same argument.
        if (command.valueOptions.contains(argument))
            ++i;
    }
    return false;
}

QString getCommandUsage(Command const& command)
{
    // All four texts go into a single arg() call, which fills the places in one pass; in a chain
    // of calls, a percent sign with a digit inside one text could be taken for a later place.
    return QStringLiteral("Usage: pmtool %1 %2\n%3\nExit codes: %4.")
        .arg(QLatin1String(command.name), QLatin1String(command.synopsis), withModuleNames(command.details),
             QLatin1String(command.exitCodes));
}

} // namespace

PMTool::PMTool()
{
    // Done before any command can create or open a model.
    registerModules();
}

// Defined here, where the included headers make the type of the project held by pproject complete,
// as deleting it requires.
PMTool::~PMTool() = default;

QString PMTool::getUsage()
{
    // The rows are collected before any is written, because the width of the first column is known
    // only once the longest synopsis has been seen. With a longest one of 40 characters, each
    // summary starts after 44: two of indent, the 40, and two of gap.
    QList<QPair<QString, QString>> rows;
    for (Command const& command : commands)
        rows.append({QStringLiteral("pmtool %1 %2").arg(QLatin1String(command.name), QLatin1String(command.synopsis)),
                     withModuleNames(command.summary)});
    rows.append({QStringLiteral("pmtool COMMAND --help"), QStringLiteral("the command's usage")});
    rows.append({QStringLiteral("pmtool --version"), QStringLiteral("the version of pmtool")});
    qsizetype width = 0;
    for (auto const& row : std::as_const(rows))
        width = std::max(width, row.first.size());
    QString usage = QStringLiteral("Usage:\n");
    for (auto const& row : std::as_const(rows))
        usage += QStringLiteral("  ") + row.first.leftJustified(width + 2) + row.second + QLatin1Char('\n');
    usage += QStringLiteral("Exit codes: 0 done, 1 validation found an error, 2 failure.");
    return usage;
}

int PMTool::run(QStringList const& arguments)
{
    // The commands run inside a lambda so that each branch can return its code directly and still
    // pass through the flush and the write check below.
    auto dispatch = [&]() -> int {
        if (arguments.isEmpty())
            return doUsageError(QStringLiteral("no command given"));
        QString const command = arguments.first();
        QStringList const rest = arguments.mid(1);
        if (command == QLatin1String("help") || command == QLatin1String("--help") ||
            command == QLatin1String("-h")) {
            printLine(getUsage());
            return ExitOk;
        }
        if (command == QLatin1String("--version")) {
            // PM_VERSION is joined to the text by the compiler, so the macro must be a string
            // literal.
            printLine(QStringLiteral("pmtool " PM_VERSION));
            return ExitOk;
        }
        Command const* known = findCommand(command);
        if (!known)
            return doUsageError(QStringLiteral("unknown command '%1'").arg(command));
        // Looked for before the command parses its arguments, so "pmtool new --help" works
        // although --db and the file are missing.
        if (asksForHelp(*known, rest)) {
            printLine(getCommandUsage(*known));
            return ExitOk;
        }
        if (command == QLatin1String("new"))
            return doNew(rest);
        if (command == QLatin1String("info"))
            return doInfo(rest);
        if (command == QLatin1String("print"))
            return doPrint(rest);
        if (command == QLatin1String("resave"))
            return doResave(rest);
        if (command == QLatin1String("sql"))
            return doSql(rest);
        if (command == QLatin1String("reverse"))
            return doReverse(rest);
        if (command == QLatin1String("html"))
            return doHtml(rest);
        // The one name of the table not tested above is validate, so it needs no comparison.
        return doValidate(rest);
    };
    int code = dispatch();
    // Short output has not been written at all until here, so the flush must come before
    // outputError is read, or a full disk or closed pipe would go unnoticed.
    flushOutput();
    // A result that did not reach standard output is a failure.
    if (outputError != 0) {
        printMessage(QStringLiteral("cannot write to standard output: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(outputError))));
        // Takes the place of whatever the command returned, ExitFindings included, since the
        // reader may have received only part of the result.
        code = ExitFailure;
    }
    return code;
}

// For a command line that is wrong in itself: the whole usage follows the problem. doFail is for a
// well-formed command that could not be carried out and prints the message alone. Both give the
// same exit code, so a script cannot tell them apart by it.
int PMTool::doUsageError(QString const& problem)
{
    printMessage(problem);
    writeTo(stderr, getUsage());
    return ExitFailure;
}

int PMTool::doFail(QString const& message)
{
    printMessage(message);
    return ExitFailure;
}

int PMTool::doNew(QStringList const& arguments)
{
    Arguments parsed;
    QString problem;
    if (!parseArguments(arguments, {QStringLiteral("--db")}, &parsed, &problem))
        return doUsageError(problem);
    if (!parsed.options.contains(QStringLiteral("--db")))
        return doUsageError(QStringLiteral("new: the database module (--db) is missing"));
    if (parsed.positional.size() != 1)
        return doUsageError(QStringLiteral("new: give exactly one model file"));
    QString const module = parsed.options.value(QStringLiteral("--db"));
    QString const fileName = parsed.positional.first();

    // Replacing pproject destroys the container left by an earlier command, so no pointer into
    // that one may be used after this.
    pproject = std::make_unique<MVCContainer>(nullptr, "Project");
    PMModelDocument::Result result;
    PMModel* model = PMModelDocument::create(module, pproject.get(), &result);
    if (!model)
        return doFail(result.errors.join(QLatin1Char('\n')));
    // An existing model is never replaced by an empty one.
    if (QFileInfo(fileName).isDir())
        return doFail(QStringLiteral("%1: is a directory; not overwritten").arg(fileName));
    if (QFileInfo::exists(fileName))
        return doFail(QStringLiteral("%1: already exists; not overwritten").arg(fileName));
    // completeBaseName drops the folder and only the last suffix, so data/shop.v2.xml names the
    // model shop.v2.
    model->setName(QFileInfo(fileName).completeBaseName());
    return doSave(model, fileName) ? ExitOk : ExitFailure;
}

int PMTool::doInfo(QStringList const& arguments)
{
    Arguments parsed;
    QString problem;
    if (!parseArguments(arguments, {}, &parsed, &problem))
        return doUsageError(problem);
    if (parsed.positional.size() != 1)
        return doUsageError(QStringLiteral("info: give exactly one model file"));
    // doOpen has already printed the reason when it returns null, so the command only passes the
    // failure on.
    PMModel* model = doOpen(parsed.positional.first());
    if (!model)
        return ExitFailure;

    constexpr int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));
    // Parallel to kinds: counts[i] belongs to kinds[i]. The empty braces set every count to zero.
    int counts[kindCount] = {};
    const ModelList objects = model->getModels(QString(), QString(), QString(), -1);
    // Each object is tested against the whole table without stopping at a match, so an object
    // whose class inherits from two entries adds to both counts.
    for (MVCModel* object : objects)
        for (int i = 0; i < kindCount; ++i)
            if (object->inherits(kinds[i].className))
                ++counts[i];

    printLine(QStringLiteral("File: %1").arg(parsed.positional.first()));
    printLine(QStringLiteral("Module: %1").arg(model->getModule()));
    printLine(QStringLiteral("Model: %1").arg(model->getName()));
    printLine(QStringLiteral("Database type: %1").arg(model->getDatabaseType()));
    printLine(QStringLiteral("Database name: %1").arg(model->getDatabaseName()));
    printLine(QStringLiteral("Grammar: %1").arg(model->getGrammar()));
    printLine(QStringLiteral("Data types: %1").arg(model->getDataTypes().size()));
    // Kinds without objects are printed with 0, so the set and order of lines is the same for each
    // model.
    for (int i = 0; i < kindCount; ++i)
        printLine(QStringLiteral("%1: %2").arg(QString::fromLatin1(kinds[i].label)).arg(counts[i]));
    printLine(QStringLiteral("Create options: %1")
                  .arg(describeBits(model->getCreateOption(), createOptionBits,
                                    int(sizeof(createOptionBits) / sizeof(createOptionBits[0])))));
    printLine(QStringLiteral("Column create options: %1")
                  .arg(describeBits(model->getColumnCreateOption(), columnCreateOptionBits,
                                    int(sizeof(columnCreateOptionBits) / sizeof(columnCreateOptionBits[0])))));
    printLine(QStringLiteral("Display flags: %1")
                  .arg(describeBits(unsigned(model->getDisplayFlags()), displayFlagBits,
                                    int(sizeof(displayFlagBits) / sizeof(displayFlagBits[0])))));
    printLine(QStringLiteral("Script comments stored in the database: %1").arg(yesNo(model->getScriptCreateComments())));
    printLine(QStringLiteral("Script comment banners: %1").arg(yesNo(model->getScriptCreateScriptComments())));
    return ExitOk;
}

int PMTool::doResave(QStringList const& arguments)
{
    QStringList given;
    // The switches must come out first: parseArguments knows only options that take a value and
    // would refuse --force as unknown.
    QStringList const rest = takeSwitches(arguments, {QStringLiteral("--force")}, &given);
    bool const force = !given.isEmpty();
    Arguments parsed;
    QString problem;
    if (!parseArguments(rest, {QStringLiteral("-o")}, &parsed, &problem))
        return doUsageError(problem);
    if (parsed.positional.size() != 1)
        return doUsageError(QStringLiteral("resave: give exactly one model file"));
    QString const fileName = parsed.positional.first();
    // Without -o the target is the source file itself, so the model is saved in place.
    QString const target = parsed.options.value(QStringLiteral("-o"), fileName);
    // Reached with an -o whose value is empty, and also with an empty FILE when -o is not given.
    if (target.isEmpty())
        return doUsageError(QStringLiteral("resave: the output file (-o) is empty"));
    // Set by doOpen when the file was written in a newer format. It then stops only a save onto
    // the same file; the canonical paths are compared so that a link or another spelling such as
    // ./m.x does not hide that. A save to a different file goes ahead without --force.
    bool newer = false;
    PMModel* model = doOpen(fileName, -1, &newer);
    if (!model)
        return ExitFailure;
    // What a newer format holds beyond this version would be lost.
    if (newer && !force && QFileInfo(target).exists() &&
        QFileInfo(target).canonicalFilePath() == QFileInfo(fileName).canonicalFilePath())
        return doFail(QStringLiteral("%1: written by a newer version of the model file format; not overwritten "
                                     "(--force overwrites it)")
                          .arg(target));
    return doSave(model, target) ? ExitOk : ExitFailure;
}

int PMTool::doValidate(QStringList const& arguments)
{
    Arguments parsed;
    QString problem;
    if (!parseArguments(arguments, {QStringLiteral("--level")}, &parsed, &problem))
        return doUsageError(problem);
    if (parsed.positional.size() != 1)
        return doUsageError(QStringLiteral("validate: give exactly one model file"));
    QString const levelText = parsed.options.value(QStringLiteral("--level"), QStringLiteral("High"));
    // Preset to High, so the last comparison below only has to turn away unknown words. Case does
    // not matter: "low" and "LOW" both select Low.
    MVCModel::enumValidationLevels level = MVCModel::ValidationHigh;
    if (levelText.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0)
        level = MVCModel::ValidationLow;
    else if (levelText.compare(QLatin1String("Medium"), Qt::CaseInsensitive) == 0)
        level = MVCModel::ValidationMedium;
    else if (levelText.compare(QLatin1String("High"), Qt::CaseInsensitive) != 0)
        return doUsageError(QStringLiteral("validate: unknown level '%1' (Low, Medium or High)").arg(levelText));

    // The level reaches the model only through the options it is opened with; doValidateAll below
    // takes no argument.
    PMModel* model = doOpen(parsed.positional.first(), level);
    if (!model)
        return ExitFailure;

    int errors = 0;
    // The context object of the connection. The model lives on in pproject after this method
    // returns, but the connection ends when receiver is destroyed, so the lambda with its
    // references to local variables cannot be called later. receiver is declared after errors and
    // is therefore destroyed before it.
    QObject receiver;
    auto report = [&](MVCModel*, VTLObjectPathList const& path, QString const& severity, QString const& message) {
        // Only this severity, spelled exactly so, changes the exit code. Other findings are
        // printed and leave it at ExitOk.
        if (severity == QLatin1String("Error"))
            ++errors;
        // After a write failure the line would be thrown away, so it is not even built.
        if (outputError != 0)
            return;
        // The line is built directly in pendingOutput, with no temporary string for the whole of
        // it. appendOneLine keeps tabs and line breaks out of each field, so a line has exactly
        // two tabs and splits cleanly into three fields.
        appendOneLine(pendingOutput, severity);
        pendingOutput += '\t';
        appendPathText(pendingOutput, path, model);
        pendingOutput += '\t';
        appendOneLine(pendingOutput, message);
        pendingOutput += '\n';
        // The same limit as in printLine, repeated because this output does not pass through it.
        if (pendingOutput.size() >= 64 * 1024)
            flushOutput();
    };
    QObject::connect(model, &MVCModel::signalMessageValidateAll, &receiver, report);

    // errors is read as soon as this returns, so the findings must be delivered during the call,
    // as a direct connection within one thread does.
    model->doValidateAll();
    return errors > 0 ? ExitFindings : ExitOk;
}

int PMTool::doSql(QStringList const& arguments)
{
    QStringList given;
    QStringList const rest =
        takeSwitches(arguments, {QStringLiteral("--create-only"), QStringLiteral("--no-script-comments")}, &given);
    bool const createOnly = given.contains(QLatin1String("--create-only"));
    bool const noComments = given.contains(QLatin1String("--no-script-comments"));
    Arguments parsed;
    QString problem;
    // The empty list makes every option still left an unknown one, as this command has only
    // switches and no option with a value.
    if (!parseArguments(rest, {}, &parsed, &problem))
        return doUsageError(problem);
    if (parsed.positional.size() != 1)
        return doUsageError(QStringLiteral("sql: give exactly one model file"));
    PMModel* model = doOpen(parsed.positional.first());
    if (!model)
        return ExitFailure;

    // Every object of the kinds the script lists is ticked, as in the
    // create-database dialog with all boxes checked.
    QMetaObject const* const scriptKinds[] = {
        &PMTableNormal::staticMetaObject, &PMTableDerived::staticMetaObject, &PMView::staticMetaObject,
        &PMReference::staticMetaObject,   &PMSequence::staticMetaObject,     &PMDomain::staticMetaObject,
        &PMProcedure::staticMetaObject,   &PMFunction::staticMetaObject,     &PMTrigger::staticMetaObject,
    };
    for (MVCModel* object : model->getModels(QString(), QString(), QString(), -1)) {
        // A class counts as inheriting from itself, so the listed classes and their subclasses
        // both match.
        QMetaObject const* meta = object->metaObject();
        for (QMetaObject const* kind : scriptKinds) {
            if (meta->inherits(kind)) {
                // Both flags are set outright, so what they held after loading does not matter:
                // with --create-only they become false and true, otherwise both are true. Objects
                // of kinds not listed keep theirs.
                object->setCreateSQLDrop(!createOnly);
                object->setCreateSQLCreate(true);
                // One match is enough, as the flags would be set the same way for any further
                // kind.
                break;
            }
        }
    }
    if (noComments)
        model->setScriptCreateScriptComments(false);

    QObject receiver;
    // Progress goes to standard error, so that redirected standard output holds the script and
    // nothing else.
    auto progress = [](QString const& severity, QString const& message) {
        writeTo(stderr, severity + QStringLiteral(": ") + message);
    };
    QObject::connect(model, &PMModel::signalMessageGeneration, &receiver, progress);
    QObject::connect(model, &MVCModel::signalMessageGeneral, &receiver, progress);

    // The signals are connected before this call, so that messages sent while the script is being
    // built are seen.
    QString const script = model->getSQLScript();
    printText(script);
    return ExitOk;
}

int PMTool::doReverse(QStringList const& arguments)
{
    Arguments parsed;
    QString problem;
    QStringList const valueOptions = {QStringLiteral("--db"), QStringLiteral("--connect"), QStringLiteral("-o"),
                                      QStringLiteral("--tables")};
    if (!parseArguments(arguments, valueOptions, &parsed, &problem))
        return doUsageError(problem);
    for (QString const& option : {QStringLiteral("--db"), QStringLiteral("--connect"), QStringLiteral("-o")})
        if (!parsed.options.contains(option))
            return doUsageError(QStringLiteral("reverse: %1 is missing").arg(option));
    if (!parsed.positional.isEmpty())
        return doUsageError(QStringLiteral("reverse: unexpected argument '%1'").arg(parsed.positional.first()));
    QString const fileName = parsed.options.value(QStringLiteral("-o"));
    // Checked before connecting, so that an impossible target is found before a possibly long run
    // against the database.
    if (QFileInfo(fileName).isDir())
        return doFail(QStringLiteral("%1: is a directory").arg(fileName));

    // The connection string may hold a password: it goes to the driver only.
    auto* project = new SQLConnection(nullptr, "Project");
    // Handed to pproject at once, so the early returns below need no clean-up. The plain pointer
    // stays usable for as long as pproject is not replaced.
    pproject.reset(project);
    project->setConnectionString(parsed.options.value(QStringLiteral("--connect")));
    if (!project->doConnect(false))
        return doFail(QStringLiteral("reverse: cannot connect: %1").arg(project->getConnection()->getLastError()));

    PMModelDocument::Result result;
    // The connection itself serves as the project here, where doNew passes a plain MVCContainer.
    PMModel* model = PMModelDocument::create(parsed.options.value(QStringLiteral("--db")), project, &result);
    if (!model)
        return doFail(result.errors.join(QLatin1Char('\n')));
    model->setName(QFileInfo(fileName).completeBaseName());

    // The names to read for each kind of object. The loop counts from ObjectTable to ObjectDomain,
    // both included, so it relies on the enum values between them being consecutive; a kind placed
    // outside that range would not be read.
    QMap<ObjectType, QStringList> chosen;
    for (int kind = ObjectTable; kind <= ObjectDomain; ++kind)
        chosen.insert(ObjectType(kind), model->getNames(ObjectType(kind), project->getConnection()));
    // Narrows the tables alone. The other kinds keep every name that was listed for them.
    if (parsed.options.contains(QStringLiteral("--tables"))) {
        QStringList const listed = chosen.value(ObjectTable);
        QSet<QString> const available(listed.cbegin(), listed.cend());
        QSet<QString> taken;
        QStringList tables;
        // Names are trimmed, empty pieces skipped and repeats dropped, with the order kept: "a,
        // b,,a" gives a and b. A value of nothing but commas leaves no table chosen.
        for (QString const& name : parsed.options.value(QStringLiteral("--tables")).split(QLatin1Char(','))) {
            QString const table = name.trimmed();
            if (table.isEmpty())
                continue;
            // The names must match the database's list exactly, case included. One unknown name
            // ends the command before anything is read or written.
            if (!available.contains(table))
                return doFail(QStringLiteral("reverse: the database has no table '%1'").arg(table));
            if (!taken.contains(table)) {
                taken.insert(table);
                tables << table;
            }
        }
        // insert() replaces the full list stored for this key above.
        chosen.insert(ObjectTable, tables);
    }

    QObject receiver;
    bool failed = false;
    auto report = [&failed](QString const& severity, QString const& message) {
        // The comparison is case-sensitive, and the word is in capitals here, while doValidate
        // looks for "Error". The message is printed in either case; the flag is judged only after
        // the run.
        if (severity == QLatin1String("ERROR"))
            failed = true;
        writeTo(stderr, severity + QStringLiteral(": ") + message);
    };
    QObject::connect(model, &PMModel::signalMessageReverse, &receiver, report);
    QObject::connect(model, &MVCModel::signalMessageGeneral, &receiver, report);
    // Waits for a run that goes on after slotReverseEngineer has returned. The finished signal
    // ends the loop and tells whether the run was halted.
    QEventLoop loop;
    bool halted = false;
    QObject::connect(model, &PMModel::signalReverseEngineerFinished, &receiver, [&](bool wasHalted) {
        halted = wasHalted;
        loop.quit();
    });
    // A run that did not start must return here, because only the finished signal would end the
    // loop below.
    if (!model->slotReverseEngineer(chosen))
        return ExitFailure;
    // The finished signal has to arrive after this call has begun: quit() on a loop that is not
    // running yet has no effect, and the wait would then never end.
    loop.exec();
    // A run can reach its end without a halt and still have reported an error. In both cases
    // nothing is saved, so an incomplete model does not replace an existing file.
    if (halted || failed)
        return doFail(QStringLiteral("reverse: the run did not complete; %1 not written").arg(fileName));
    return doSave(model, fileName) ? ExitOk : ExitFailure;
}

int PMTool::doHtml(QStringList const& arguments)
{
    Arguments parsed;
    QString problem;
    if (!parseArguments(arguments, {}, &parsed, &problem))
        return doUsageError(problem);
    if (parsed.positional.size() != 2)
        return doUsageError(QStringLiteral("html: give one model file and one folder"));
    QString const directory = parsed.positional.at(1);
    if (directory.isEmpty())
        return doUsageError(QStringLiteral("html: the folder is empty"));
    QFileInfo const target(directory);
    // A missing folder is accepted, as it is made below; something else that already has the name
    // is not.
    if (target.exists() && !target.isDir())
        return doFail(QStringLiteral("%1: is not a folder").arg(directory));
    // Opened before the folder is made, so a model that cannot be read leaves no empty folder
    // behind.
    PMModel* model = doOpen(parsed.positional.first());
    if (!model)
        return ExitFailure;

    QObject receiver;
    QObject::connect(model, &MVCModel::signalMessageGeneral, &receiver,
                     [](QString const& severity, QString const& message) {
                         writeTo(stderr, severity + QStringLiteral(": ") + message);
                     });
    // A trailing separator would double in the pages' paths.
    QString const cleaned = QDir::cleanPath(directory);
    // mkpath makes missing parent folders too and succeeds when the folder is already there.
    if (!QDir().mkpath(cleaned))
        return doFail(QStringLiteral("html: cannot make the folder %1").arg(directory));
    if (!model->doExportHTML(cleaned))
        return doFail(QStringLiteral("html: some pages were not written"));
    return ExitOk;
}

int PMTool::doPrint(QStringList const& arguments)
{
    Arguments parsed;
    QString problem;
    if (!parseArguments(arguments, {}, &parsed, &problem))
        return doUsageError(problem);
    if (parsed.positional.size() != 2)
        return doUsageError(QStringLiteral("print: give the model file and the PDF file"));
    QString const target = parsed.positional.at(1);
    if (target.isEmpty())
        return doUsageError(QStringLiteral("print: the PDF file name is empty"));
    if (QFileInfo(target).isDir())
        return doFail(QStringLiteral("%1: is a directory").arg(target));
    PMModel* model = doOpen(parsed.positional.first());
    if (!model)
        return ExitFailure;

    // The report goes to a file beside the target and takes its place once
    // complete, so that a failed run leaves no partial PDF behind. Where no
    // file can be made there, the printer cannot begin either. A symbolic
    // link is followed: the file it names is the one replaced.
    QFileInfo const given(target);
    // A rename onto the link itself would put the report in the link's place and leave the file it
    // names unchanged.
    QString const finalName = given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath();
    QFileInfo const info(finalName);
    // Taken now, while the old file is still there to be asked. A new file becomes writable by its
    // owner and readable by all, 0644 in octal.
    QFile::Permissions const permissions =
        info.exists() ? info.permissions()
                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // The temporary file lies in the target's own folder because rename() works only within one
    // file system. The X characters are replaced by a unique ending, so report.pdf is first
    // written as something like .report.pdf.Ab12Cd, which the leading dot keeps out of plain
    // listings.
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    QString const partName = part.open() ? part.fileName()
                                         : info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                               QStringLiteral(".part");
    // Closing leaves the file and its name in place; the printer then opens it by that name and
    // fills it.
    part.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(partName);
    printer.setDocName(model->getName());
    // On this failure and those below, the destructor of part removes the temporary file, and the
    // old report stays as it was.
    if (!model->doPrintReport(&printer))
        return ExitFailure;
    // A file the engine could not finish (a full disk, a file size limit) is
    // no report: the engine does not always say so, but its file then lacks
    // the end-of-file marker that closes every PDF.
    if (printer.printerState() == QPrinter::Error || !isCompletePdf(partName))
        return doFail(QStringLiteral("%1: cannot be written").arg(target));
    // The PDF engine writes its file when the painter ends, inside the report.
    // Temporary files are made readable by their owner only: the report takes
    // the old file's permissions, or the usual ones for a new file.
    QFile::setPermissions(partName, permissions);
    // rename() puts the new file in the old one's place in a single step, so a reader finds either
    // the former report or the complete new one.
    if (std::rename(QFile::encodeName(partName).constData(), QFile::encodeName(finalName).constData()) != 0)
        return doFail(QStringLiteral("%1: cannot be written: %2")
                          .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    // After the rename the temporary name no longer belongs to part, so its destructor must not
    // remove anything under it.
    part.setAutoRemove(false);
    return ExitOk;
}

// Each call starts with a new project, which ends the life of the one before it. Warnings and
// errors are all printed here, so a caller that gets null returns ExitFailure without a message of
// its own.
PMModel* PMTool::doOpen(QString const& fileName, int level, bool* newerFormat)
{
    pproject = std::make_unique<MVCContainer>(nullptr, "Project");
    PMModelDocument::Options options;
    options.validationLevel = level;
    PMModelDocument::Result result;
    PMModel* model = PMModelDocument::open(fileName, pproject.get(), options, &result);
    for (QString const& warning : std::as_const(result.warnings))
        printMessage(QStringLiteral("warning: ") + warning);
    for (QString const& error : std::as_const(result.errors))
        printMessage(error);
    // Filled in even when the model is null. Callers that do not care about the format leave the
    // pointer out.
    if (newerFormat)
        *newerFormat = result.newerFormat;
    return model;
}

// The errors are printed here as one message, so callers only turn false into ExitFailure.
bool PMTool::doSave(PMModel* model, QString const& fileName)
{
    PMModelDocument::Result result;
    if (!PMModelDocument::save(model, fileName, &result)) {
        printMessage(result.errors.join(QLatin1Char('\n')));
        return false;
    }
    return true;
}
