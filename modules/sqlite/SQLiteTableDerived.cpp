#include "SQLiteTableDerived.h"

#include "PMModel.h"
#include "PMTableBase.h"

SQLiteTableDerived::SQLiteTableDerived(QPoint const& point, PMModel* model) : PMTableDerived(point, model, nullptr) {}

SQLiteTableDerived::~SQLiteTableDerived() = default;
