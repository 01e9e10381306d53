#pragma once

#include "PMSQLiteExport.h"
#include "PMDomain.h"

// SQLite's domain. No meta-object of its own: it is written and found as PMDomain.
class PMSQLITE_EXPORT SQLiteDomain : public PMDomain {
public:
    explicit SQLiteDomain(PMModel* model);
    ~SQLiteDomain() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};
