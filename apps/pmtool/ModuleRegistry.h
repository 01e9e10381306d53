#pragma once

#include <QString>
#include <QStringList>

class PMModelFactory;

// The database modules pmtool knows, by the name recorded in model files.
class ModuleRegistry {
public:
    // The factory of the module, or null when no module has that name.
    static PMModelFactory* getFactory(QString const& name);
    static QStringList getNames();
};
