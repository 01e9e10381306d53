#include "PMDomain.h"

#include "PMReport.h"

void PMDomain::doPrint(PMReport*) {}
