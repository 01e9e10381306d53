#include "SQLiteView.h"

#include "PMModel.h"
#include "PMTableBase.h"

SQLiteView::SQLiteView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}

SQLiteView::~SQLiteView() = default;
