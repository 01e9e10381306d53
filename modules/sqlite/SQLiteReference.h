#pragma once

#include "PMSQLiteExport.h"
#include "PMReference.h"

// SQLite's reference. No meta-object of its own: it is written and found as PMReference.
class PMSQLITE_EXPORT SQLiteReference : public PMReference {
public:
    SQLiteReference(QPoint const& point, PMModel* model);
    ~SQLiteReference() override;

    // Empty: the foreign key is written inside its table's CREATE TABLE.
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};
