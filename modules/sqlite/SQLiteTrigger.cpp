/*
 * Treats the stored CREATE TRIGGER text as the whole definition: doLoad fetches it and
 * getSQLCreate hands it back through SQLText, without building it from parts. Only the drop
 * statement is made from the trigger's name.
 */
#include "SQLiteTrigger.h"

#include "PMModel.h"
#include "QTODBCStatement.h"
#include "SQLCatalogue.h"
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

bool SQLiteTrigger::doLoad(QTODBCConnection* connection, QString const& name)
{
    if (!PMTrigger::doLoad(connection, name))
        return false;
    QString trigger;
    QTODBCStatement::getParsedFilter(QTODBCFilter(name), nullptr, nullptr, &trigger);
    bool found = false;
    QString const sql = SQLCatalogue::getText(
        connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"),
        {QStringLiteral("trigger"), trigger}, &found);
    // The definition is replaced only when a row was found; otherwise the old one stays, although
    // the base's part of the load has already run.
    if (!found)
        return false;
    setDef(sql.trimmed());
    return true;
}
