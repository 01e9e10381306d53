#include "PMDomain.h"

#include "PMReport.h"

void PMDomain::doPrint(PMReport* report)
{
    report->doPrintHeading(getName(), getComment());
}
