#pragma once

#include "PMSQLiteExport.h"
#include "PMTableDerived.h"

// SQLite's derived table. No meta-object of its own: it is written and found as PMTableDerived.
class PMSQLITE_EXPORT SQLiteTableDerived : public PMTableDerived {
public:
    SQLiteTableDerived(QPoint const& point, PMModel* model);
    ~SQLiteTableDerived() override;

    PMColumn* getNewColumn() override;
    PMIndex* getNewIndex() override;
};
