#pragma once

#include "PMTableDerived.h"

// SQLite's tablederived. No meta-object of its own: it is written and found as PMTableDerived.
class SQLiteTableDerived : public PMTableDerived {
public:
    SQLiteTableDerived(QPoint const& point, PMModel* model);
    ~SQLiteTableDerived() override;
};
