#pragma once

#include "PMSQLiteExport.h"
#include "PMTrigger.h"

// SQLite's trigger (SQLite has no procedures or functions). No meta-object
// of its own: it is written and found as PMTrigger.
class PMSQLITE_EXPORT SQLiteTrigger : public PMTrigger {
public:
    explicit SQLiteTrigger(PMModel* model);
    ~SQLiteTrigger() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;

    // The base's name, then the CREATE TRIGGER text stored in sqlite_master
    // as the definition. False when the database has no such trigger.
    using PMTrigger::doLoad;
    bool doLoad(QTODBCConnection* connection, QString const& name) override;
};
