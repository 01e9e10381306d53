#include "SQLiteView.h"

#include "PMModel.h"

SQLiteView::SQLiteView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}

SQLiteView::~SQLiteView() = default;

QString SQLiteView::getSQLCreate(bool)
{
    return QString();
}

QString SQLiteView::getSQLDrop(bool)
{
    return QString();
}
