#pragma once

#include "PMSQLiteExport.h"
#include "PMView.h"

// SQLite's view. No meta-object of its own: it is written and found as PMView.
class PMSQLITE_EXPORT SQLiteView : public PMView {
public:
    SQLiteView(QPoint const& point, PMModel* model);
    ~SQLiteView() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};
