/*
 * Answers an empty string for both create and drop, so a script built from references gains no
 * statement from them.
 */
#include "SQLiteReference.h"

#include "PMModel.h"

SQLiteReference::SQLiteReference(QPoint const& point, PMModel* model) : PMReference(point, model, nullptr) {}

SQLiteReference::~SQLiteReference() = default;

QString SQLiteReference::getSQLCreate(bool)
{
    return QString();
}

QString SQLiteReference::getSQLDrop(bool)
{
    return QString();
}
