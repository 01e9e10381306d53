#pragma once

#include "PMSQLiteExport.h"
#include "PMDomain.h"

// SQLite's domain. No meta-object of its own: it is written and found as PMDomain.
class PMSQLITE_EXPORT SQLiteDomain : public PMDomain {
public:
    explicit SQLiteDomain(PMModel* model);
    ~SQLiteDomain() override;

    // Empty: SQLite has no domains; a column of a domain takes its type,
    // default, mandatory flag and checks.
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};
