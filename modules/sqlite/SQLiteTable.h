#pragma once

#include "PMSQLiteExport.h"
#include "PMTableNormal.h"

// SQLite's table. No meta-object of its own: it is written and found as PMTableNormal.
class PMSQLITE_EXPORT SQLiteTable : public PMTableNormal {
public:
    SQLiteTable(QPoint const& point, PMModel* model);
    ~SQLiteTable() override;

    PMColumn* getNewColumn() override;
    PMIndex* getNewIndex() override;
    void setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                              QString const& digits) override;
    bool doLoadIndexs(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                      QString const& table) override;
    // The primary key, then the UNIQUE constraints as unique keys.
    bool doLoadPrimaryKeys(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                           QString const& table) override;
    // Foreign keys stand inside the table: SQLite cannot add one later.
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};
