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
    void setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                              QString const& digits) override;
    bool doLoadIndexs(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                      QString const& table) override;
    // Foreign keys stand inside the table: SQLite cannot add one later.
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};
