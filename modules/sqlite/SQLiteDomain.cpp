#include "SQLiteDomain.h"

#include "PMModel.h"
#include "PMTableBase.h"

SQLiteDomain::SQLiteDomain(PMModel* model) : PMDomain(model) {}

SQLiteDomain::~SQLiteDomain() = default;
