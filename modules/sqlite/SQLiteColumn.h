#pragma once

#include "PMSQLiteExport.h"
#include "PMColumn.h"

// SQLite's column. No meta-object of its own: it is written and found as PMColumn.
class PMSQLITE_EXPORT SQLiteColumn : public PMColumn {
public:
    explicit SQLiteColumn(PMTableBase* table);
    ~SQLiteColumn() override;

    // The column's definition as the table's CREATE TABLE writes it.
    QString getSQLCreate(bool forScript) override;
};
