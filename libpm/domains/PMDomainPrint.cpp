/*
 * Prints a domain as a heading with its name and comment.
 */
#include "PMDomain.h"

#include "PMReport.h"

void PMDomain::doPrint(PMReport* report)
{
    PMReportText::doPrintHeading(report, getName(), getComment());
}
