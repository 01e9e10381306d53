#pragma once

#include "PMExport.h"

#include "MVCModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class MVCContainer;
class PMModel;
class PMModelFactory;
class QIODevice;

// The one way to create, open and save a model file. The host registers the
// database modules (a module name and its factory); a file is always read
// into a fresh model of the module it names, which is deleted again when the
// file cannot be read, so a failed open leaves nothing behind. Errors and
// warnings read "file:line:column: text".
class PM_EXPORT PMModelDocument {
public:
    // The version of the model file format this library writes.
    static int const formatVersion = 1;

    struct Options {
        // The validation level whose defaults, then the file's stored
        // severities, are applied after the load; -1 applies none.
        int validationLevel = -1;
    };

    struct Result {
        QStringList errors;
        QStringList warnings;
        // The file was written by a newer version of the format.
        bool newerFormat = false;
        bool ok() const { return errors.isEmpty(); }
    };

    // Registers the factory under its module name (replacing an earlier one
    // of that name); the factory is not owned and must outlive its use.
    static void registerModule(PMModelFactory* factory);
    static void unregisterModule(QString const& name);
    static PMModelFactory* getFactory(QString const& module);
    // The registered module names, sorted.
    static QStringList getModuleNames();

    // A new empty model of the module under project; null and an error when
    // no module has that name.
    static PMModel* create(QString const& module, MVCContainer* project, Result* result);

    // Reads the model file into a new model under project; null when it
    // cannot be read (nothing is left under project then).
    static PMModel* open(QString const& fileName, MVCContainer* project, Options const& options, Result* result);
    // The same for a file's text; source names it in the messages.
    static PMModel* open(QByteArray const& data, QString const& source, MVCContainer* project,
                         Options const& options, Result* result);
    // Reads a file's text into model, a new empty model of the file's kind
    // that the caller owns (and deletes when this answers false).
    static bool read(QByteArray const& data, QString const& source, PMModel* model, Options const& options,
                     Result* result);

    // Writes the model file atomically; on failure the old file is intact.
    static bool save(PMModel* model, QString const& fileName, Result* result);
    // Writes the model file's text to device.
    static bool write(PMModel* model, QIODevice* device, Result* result);
};
