/*
 * Creates, reads and writes models through a process-wide table of module factories. Opening goes
 * from a file's bytes to a reader, which yields the start of the model element; the module named
 * there selects the factory, and the new model then takes the child elements one by one before the
 * passes after the load. Reading into a given model shares that second half but looks up no
 * factory. Failures are appended to the caller's result, which is not emptied here, so each call
 * should get a fresh one.
 */
#include "PMModelDocument.h"

#include "MVCContainer.h"
#include "MVCModelFileReader.h"
#include "PMModel.h"
#include "PMModelFactory.h"

#include <QMap>

namespace {

// The map is a local static, built at the first call, so a factory that registers itself during
// static initialization still finds it ready.
QMap<QString, PMModelFactory*>& modules()
{
    static QMap<QString, PMModelFactory*> map;
    return map;
}

// "line L, column C: text", the form of the model's own load messages, as
// "source:L:C: text"; a message without a position takes the given one.
QString getLocated(MVCModelFileReader const& reader, int line, int column, QString const& message)
{
    static QLatin1String const linePrefix("line ");
    static QLatin1String const columnPrefix(", column ");
    if (message.startsWith(linePrefix)) {
        qsizetype const comma = message.indexOf(columnPrefix);
        qsizetype const colon = message.indexOf(QLatin1String(": "), comma);
        if (comma > 0 && colon > comma) {
            bool lineOk = false;
            bool columnOk = false;
            int const l = message.mid(linePrefix.size(), comma - linePrefix.size()).toInt(&lineOk);
            int const c = message.mid(comma + columnPrefix.size(), colon - comma - columnPrefix.size()).toInt(&columnOk);
            // Both parts must be whole numbers; otherwise the entire message is kept and gets the
            // given position.
            if (lineOk && columnOk)
                return reader.getMessage(l, c, message.mid(colon + 2));
        }
    }
    return reader.getMessage(line, column, message);
}

// The model element's children as the reader hands them out, then the
// passes after the load; the reader has read the model element's start.
bool doReadRest(MVCModelFileReader* reader, PMModel* model, PMModelDocument::Options const& options,
                PMModelDocument::Result* result)
{
    // The model element's own position stands in for load messages that carry none, and places the
    // format warning below.
    int const line = reader->getDocumentLine();
    int const column = reader->getDocumentColumn();
    QDomElement attributes = reader->getDocumentAttributes();
    model->doLoadDocumentBegin(&attributes);
    QDomElement object;
    while (reader->readObject(&object)) {
        model->doLoadDocumentObject(&object);
        // A QDomElement is a counted reference to its node. Dropping it here keeps the loop from
        // holding on to the finished element while the next one is read.
        object = QDomElement();
    }
    // The loop ends the same way whether the children ran out or the reading failed; readEnd tells
    // the two apart. On failure the model is left partly filled and the end pass is not run.
    if (!reader->readEnd()) {
        result->errors << reader->getError();
        return false;
    }
    QString error;
    // The answer is only kept for now, so that the messages and the format check below still reach
    // the caller when the end pass fails.
    bool const ok = model->doLoadDocumentEnd(&error);
    for (QString const& message : model->getLoadErrors())
        result->errors << getLocated(*reader, line, column, message);
    for (QString const& message : model->getLoadWarnings())
        result->warnings << getLocated(*reader, line, column, message);
    QString const version = reader->getVersion();
    if (!version.isEmpty()) {
        bool number = false;
        int const value = version.toInt(&number);
        // With formatVersion 1, "1" passes while "2" and also "1.1", which is no whole number,
        // count as newer. This only warns: the load goes on, and a file without a version is not
        // checked.
        if (!number || value > PMModelDocument::formatVersion) {
            result->newerFormat = true;
            result->warnings << reader->getMessage(
                line, column,
                QStringLiteral("written by a newer version of the model file format (%1); this program knows "
                               "version %2")
                    .arg(version)
                    .arg(PMModelDocument::formatVersion));
        }
    }
    // An error that was already in result on entry fails the load too.
    if (!ok || !result->errors.isEmpty())
        return false;
    // The range test also guards the cast to the enum, and -1 falls outside it. This step comes
    // last because the level's defaults are overlaid with the stored severities, which must have
    // been loaded by then.
    if (options.validationLevel >= MVCModel::ValidationLow && options.validationLevel <= MVCModel::ValidationHigh)
        model->doApplyValidationLevel(MVCModel::enumValidationLevels(options.validationLevel));
    return true;
}

} // namespace

// The factory's name is asked for once, here, and is the key from then on; a null factory is
// ignored.
void PMModelDocument::registerModule(PMModelFactory* factory)
{
    if (factory)
        modules().insert(factory->getName(), factory);
}

// Only the table's entry goes; the factory itself is not deleted, and an unknown name changes
// nothing.
void PMModelDocument::unregisterModule(QString const& name)
{
    modules().remove(name);
}

// Answers null for an unknown name, which the callers turn into an error.
PMModelFactory* PMModelDocument::getFactory(QString const& module)
{
    return modules().value(module, nullptr);
}

QStringList PMModelDocument::getModuleNames()
{
    return modules().keys();
}

PMModel* PMModelDocument::create(QString const& module, MVCContainer* project, Result* result)
{
    PMModelFactory* factory = getFactory(module);
    if (!factory) {
        // The two texts are filled in by a single arg call, so a "%2" inside the module's name is
        // not taken for a placeholder.
        result->errors << QStringLiteral("unknown database module '%1' (known: %2)")
                              .arg(module, getModuleNames().join(QStringLiteral(", ")));
        return nullptr;
    }
    PMModel* model = factory->getNewModel(project);
    model->setModule(module);
    return model;
}

PMModel* PMModelDocument::open(QString const& fileName, MVCContainer* project, Options const& options,
                               Result* result)
{
    QByteArray data;
    QString error;
    if (!MVCModelFileReader::doReadFile(fileName, &data, &error)) {
        result->errors << error;
        return nullptr;
    }
    PMModel* model = open(data, fileName, project, options, result);
    // The name is set only on a model that loaded; the other overload uses it just to label
    // messages.
    if (model)
        model->setFileName(fileName);
    return model;
}

PMModel* PMModelDocument::open(QByteArray const& data, QString const& source, MVCContainer* project,
                               Options const& options, Result* result)
{
    MVCModelFileReader reader(data, source);
    if (!reader.readStart()) {
        result->errors << reader.getError();
        return nullptr;
    }
    QString const module = reader.getModule();
    int const line = reader.getDocumentLine();
    int const column = reader.getDocumentColumn();
    if (module.isEmpty()) {
        result->errors << reader.getMessage(line, column, QStringLiteral("the model file names no database module"));
        return nullptr;
    }
    PMModelFactory* factory = getFactory(module);
    if (!factory) {
        result->errors << reader.getMessage(line, column, QStringLiteral("unknown database module '%1'").arg(module));
        return nullptr;
    }
    // The model has to exist before the element's tag can be checked, since the expected class
    // name comes from the model itself. Each failure after this point must therefore delete it,
    // which also takes it out of its parent.
    PMModel* model = factory->getNewModel(project);
    model->setModule(module);
    if (reader.getDocumentTag() != model->getClassName()) {
        result->errors << reader.getMessage(line, column,
                                            QStringLiteral("the model element <%1> is not a model of module '%2' "
                                                           "(expected <%3>)")
                                                .arg(reader.getDocumentTag(), module, model->getClassName()));
        delete model;
        return nullptr;
    }
    if (!doReadRest(&reader, model, options, result)) {
        delete model;
        return nullptr;
    }
    return model;
}

// The module name is taken over from the file as it stands, even when it is empty or not
// registered. On failure the model is not deleted and may be partly filled.
bool PMModelDocument::read(QByteArray const& data, QString const& source, PMModel* model, Options const& options,
                           Result* result)
{
    MVCModelFileReader reader(data, source);
    if (!reader.readStart()) {
        result->errors << reader.getError();
        return false;
    }
    if (reader.getDocumentTag() != model->getClassName()) {
        result->errors << reader.getMessage(reader.getDocumentLine(), reader.getDocumentColumn(),
                                            QStringLiteral("the model element <%1> is not a <%2>")
                                                .arg(reader.getDocumentTag(), model->getClassName()));
        return false;
    }
    model->setModule(reader.getModule());
    return doReadRest(&reader, model, options, result);
}

bool PMModelDocument::save(PMModel* model, QString const& fileName, Result* result)
{
    QString error;
    if (model->doSaveFile(fileName, &error))
        return true;
    // The substitute text makes sure a failed save leaves an error with content, even when the
    // model gives no reason.
    result->errors << (error.isEmpty() ? QStringLiteral("%1: cannot write").arg(fileName) : error);
    return false;
}

bool PMModelDocument::write(PMModel* model, QIODevice* device, Result* result)
{
    QString error;
    if (model->doWriteFile(device, &error))
        return true;
    result->errors << QStringLiteral("cannot write: %1").arg(error);
    return false;
}
