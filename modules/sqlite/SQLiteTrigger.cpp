#include "SQLiteTrigger.h"

#include "PMModel.h"
#include "SQLText.h"

SQLiteTrigger::SQLiteTrigger(PMModel* model) : PMTrigger(model) {}

SQLiteTrigger::~SQLiteTrigger() = default;

QString SQLiteTrigger::getSQLCreate(bool)
{
    return SQLText::statement(getDef());
}

QString SQLiteTrigger::getSQLDrop(bool)
{
    return QStringLiteral("DROP TRIGGER IF EXISTS ") + SQLText::name(getModel(), getName()) + QStringLiteral(";\n");
}
