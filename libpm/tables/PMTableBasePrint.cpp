#include "PMTableBase.h"

#include "PMReport.h"

void PMTableBase::doPrint(PMReport*) {}
void PMTableBase::doPrintColumnList(PMReport*) {}
void PMTableBase::doPrintColumnDetails(PMReport*) {}
void PMTableBase::doPrintIndexList(PMReport*) {}
void PMTableBase::doPrintIndexDetails(PMReport*) {}
