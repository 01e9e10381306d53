/*
 * Gives empty create and drop text for domains, so they add no statements of their own.
 */
#include "SQLiteDomain.h"

#include "PMModel.h"

SQLiteDomain::SQLiteDomain(PMModel* model) : PMDomain(model) {}

SQLiteDomain::~SQLiteDomain() = default;

QString SQLiteDomain::getSQLCreate(bool)
{
    return QString();
}

QString SQLiteDomain::getSQLDrop(bool)
{
    return QString();
}
