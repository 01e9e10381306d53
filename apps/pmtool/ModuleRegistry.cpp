/*
 * Finds a database module's factory by exact name in one function-local static list, which holds
 * SQLite alone; both lookups walk that list, so an entry added there reaches both.
 */
#include "ModuleRegistry.h"

#include "SQLiteModelFactory.h"

namespace {

QList<PMModelFactory*> const& factories()
{
    static SQLiteModelFactory sqlite;
    static QList<PMModelFactory*> const list{&sqlite};
    return list;
}

} // namespace

PMModelFactory* ModuleRegistry::getFactory(QString const& name)
{
    for (PMModelFactory* factory : factories())
        if (factory->getName() == name)
            return factory;
    return nullptr;
}

QStringList ModuleRegistry::getNames()
{
    QStringList names;
    for (PMModelFactory* factory : factories())
        names << factory->getName();
    return names;
}
