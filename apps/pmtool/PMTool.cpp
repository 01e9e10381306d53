#include "PMTool.h"

#include "MVCContainer.h"
#include "ModuleRegistry.h"
#include "PMDataType.h"
#include "PMModel.h"
#include "PMModelFactory.h"

#include <QFileInfo>
#include <QHash>
#include <QObject>

#include <cstdio>

namespace {

void writeTo(std::FILE* stream, QString const& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

void printLine(QString const& text)
{
    writeTo(stdout, text);
}

void printMessage(QString const& text)
{
    writeTo(stderr, QStringLiteral("pmtool: ") + text);
}

// Keeps a finding on one line of the tab-separated output.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

// Options that take a value, per command; everything else starting with "-" is
// refused. "--name=value" and "--" (end of options) are understood.
struct Arguments {
    QStringList positional;
    QHash<QString, QString> options;
};

bool parseArguments(QStringList const& arguments, QStringList const& valueOptions, Arguments* parsed,
                    QString* problem)
{
    bool optionsDone = false;
    for (int i = 0; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (optionsDone || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            parsed->positional << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsDone = true;
            continue;
        }
        QString value;
        bool hasValue = false;
        int const equals = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1String("--")) && equals > 0) {
            value = argument.mid(equals + 1);
            argument = argument.left(equals);
            hasValue = true;
        }
        if (!valueOptions.contains(argument)) {
            *problem = QStringLiteral("unknown option '%1'").arg(argument);
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                *problem = QStringLiteral("option '%1' needs a value").arg(argument);
                return false;
            }
            value = arguments.at(++i);
        }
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

QString describeBits(unsigned int value, BitName const* names, int count)
{
    QStringList parts;
    unsigned int known = 0;
    for (int i = 0; i < count; ++i) {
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
    {0x01, "compact primary keys"},
    {0x02, "compact unique keys"},
    {0x04, "compact foreign keys"},
    {0x08, "foreign keys outside the table definition"},
    {0x10, "parse view definitions"},
    {0x20, "generate indexes for primary keys"},
    {0x40, "script being generated"},
};

BitName const columnCreateOptionBits[] = {
    {0x01, "length"}, {0x02, "precision 1"}, {0x04, "precision 2"}, {0x08, "scale"}, {0x10, "array"},
};

BitName const displayFlagBits[] = {
    {0x01, "data types"}, {0x02, "domain names"}, {0x04, "type arguments"}, {0x08, "defaults"}, {0x10, "mandatory"},
};

struct Kind {
    char const* className;
    char const* label;
};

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

// The object's path from the model, the model included, as object items.
// The names along a finding's path, joined by "/"; object-id items are
// resolved below the object before them.
QString getPathText(VTLObjectPathList const& path, PMModel* model)
{
    QStringList names;
    MVCModel const* current = nullptr;
    for (VTLObjectPathItem const& item : path) {
        if (item.getType() == VTLObjectPathItem::TypeObject) {
            MVCModel* object = qobject_cast<MVCModel*>(item.getObject());
            current = object;
            names << (object ? object->getName() : item.getName());
        } else if (item.getType() == VTLObjectPathItem::TypeOID) {
            MVCModel const* owner = current ? current : model;
            current = owner->getChild(item.getOID());
            names << (current ? current->getName() : QStringLiteral("#%1").arg(item.getOID()));
        } else {
            names << item.getName();
        }
    }
    return names.join(QLatin1Char('/'));
}

} // namespace

PMTool::PMTool() = default;

PMTool::~PMTool() = default;

QString PMTool::getUsage()
{
    return QStringLiteral(
        "Usage:\n"
        "  pmtool new --db MODULE FILE          write an empty model file (modules: %1)\n"
        "  pmtool info FILE                     counts of objects, grammar and options\n"
        "  pmtool resave FILE [-o OUT]          load the model and save it again (to OUT)\n"
        "  pmtool validate FILE [--level L]     check the model; L is Low, Medium or High (default)\n"
        "Exit codes: 0 done, 1 validation found an error, 2 failure.")
        .arg(ModuleRegistry::getNames().join(QStringLiteral(", ")));
}

int PMTool::run(QStringList const& arguments)
{
    if (arguments.isEmpty())
        return doUsageError(QStringLiteral("no command given"));
    QString const command = arguments.first();
    QStringList const rest = arguments.mid(1);
    if (command == QLatin1String("help") || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        printLine(getUsage());
        return ExitOk;
    }
    if (command == QLatin1String("new"))
        return doNew(rest);
    if (command == QLatin1String("info"))
        return doInfo(rest);
    if (command == QLatin1String("resave"))
        return doResave(rest);
    if (command == QLatin1String("validate"))
        return doValidate(rest);
    return doUsageError(QStringLiteral("unknown command '%1'").arg(command));
}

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

    PMModelFactory* factory = ModuleRegistry::getFactory(module);
    if (!factory)
        return doFail(QStringLiteral("unknown database module '%1' (known: %2)")
                          .arg(module, ModuleRegistry::getNames().join(QStringLiteral(", "))));
    // An existing model is never replaced by an empty one.
    if (QFileInfo::exists(fileName))
        return doFail(QStringLiteral("%1: already exists; not overwritten").arg(fileName));

    pproject = std::make_unique<MVCContainer>(nullptr, "Project");
    PMModel* model = factory->getNewModel(pproject.get());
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
    PMModel* model = doOpen(parsed.positional.first());
    if (!model)
        return ExitFailure;

    constexpr int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));
    int counts[kindCount] = {};
    const ModelList objects = model->getModels(QString(), QString(), QString(), -1);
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
    Arguments parsed;
    QString problem;
    if (!parseArguments(arguments, {QStringLiteral("-o")}, &parsed, &problem))
        return doUsageError(problem);
    if (parsed.positional.size() != 1)
        return doUsageError(QStringLiteral("resave: give exactly one model file"));
    QString const fileName = parsed.positional.first();
    QString const target = parsed.options.value(QStringLiteral("-o"), fileName);
    if (target.isEmpty())
        return doUsageError(QStringLiteral("resave: the output file (-o) is empty"));
    PMModel* model = doOpen(fileName);
    if (!model)
        return ExitFailure;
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
    MVCModel::enumValidationLevels level = MVCModel::ValidationHigh;
    if (levelText.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0)
        level = MVCModel::ValidationLow;
    else if (levelText.compare(QLatin1String("Medium"), Qt::CaseInsensitive) == 0)
        level = MVCModel::ValidationMedium;
    else if (levelText.compare(QLatin1String("High"), Qt::CaseInsensitive) != 0)
        return doUsageError(QStringLiteral("validate: unknown level '%1' (Low, Medium or High)").arg(levelText));

    PMModel* model = doOpen(parsed.positional.first());
    if (!model)
        return ExitFailure;

    model->doApplyValidationLevel(level);

    int errors = 0;
    QObject receiver;
    auto report = [&](MVCModel*, VTLObjectPathList const& path, QString const& severity, QString const& message) {
        if (severity == QLatin1String("Error"))
            ++errors;
        printLine(oneLine(severity) + QLatin1Char('\t') + oneLine(getPathText(path, model)) + QLatin1Char('\t') +
                  oneLine(message));
    };
    QObject::connect(model, &MVCModel::signalMessageValidateAll, &receiver, report);

    model->doValidateAll();
    std::fflush(stdout);
    return errors > 0 ? ExitFindings : ExitOk;
}

PMModel* PMTool::doOpen(QString const& fileName)
{
    QString module;
    QString error;
    if (!MVCModelFile::doReadFile(fileName, &doc, &module, &error)) {
        printMessage(error);
        return nullptr;
    }
    if (module.isEmpty()) {
        printMessage(QStringLiteral("%1: the model file names no database module").arg(fileName));
        return nullptr;
    }
    PMModelFactory* factory = ModuleRegistry::getFactory(module);
    if (!factory) {
        printMessage(QStringLiteral("%1: unknown database module '%2'").arg(fileName, module));
        return nullptr;
    }

    pproject = std::make_unique<MVCContainer>(nullptr, "Project");
    PMModel* model = factory->getNewModel(pproject.get());
    QDomElement element = MVCModelFile::getDocumentElement(doc);
    if (element.tagName() != model->getClassName()) {
        printMessage(QStringLiteral("%1:%2:%3: the model element <%4> is not a model of module '%5' (expected <%6>)")
                         .arg(fileName)
                         .arg(element.lineNumber())
                         .arg(element.columnNumber())
                         .arg(element.tagName(), module, model->getClassName()));
        return nullptr;
    }
    if (!model->doLoadDocument(&element, &error)) {
        printMessage(QStringLiteral("%1: %2").arg(fileName, error));
        return nullptr;
    }
    model->setFileName(fileName);
    return model;
}

bool PMTool::doSave(PMModel* model, QString const& fileName)
{
    QString error;
    if (!model->doSaveFile(fileName, &error)) {
        printMessage(error.isEmpty() ? QStringLiteral("%1: cannot write").arg(fileName) : error);
        return false;
    }
    return true;
}
