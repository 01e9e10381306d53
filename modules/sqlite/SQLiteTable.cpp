#include "SQLiteTable.h"

#include "PMModel.h"
#include "PMTableBase.h"

SQLiteTable::SQLiteTable(QPoint const& point, PMModel* model) : PMTableNormal(point, model, nullptr) {}

SQLiteTable::~SQLiteTable() = default;
