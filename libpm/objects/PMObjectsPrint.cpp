/*
 * Prints the name and comment of each object through the shared heading, followed by the
 * definition for views and stored code.
 */
#include "PMSequence.h"
#include "PMStoredCode.h"
#include "PMView.h"

#include "PMReport.h"

namespace {

// "Definition:" between empty lines, then the text trimmed; nothing for an
// empty text.
void printDefinition(PMReport* report, QString const& definition)
{
    // The test comes before trimming, so a definition of blanks alone still prints its caption.
    if (definition.isEmpty())
        return;
    report->PrintLine(QString(), true, false);
    report->PrintLine(QStringLiteral("Definition:"), true, false);
    report->PrintLine(QString(), true, false);
    report->PrintLine(definition.trimmed(), true, true);
}

} // namespace

void PMView::doPrint(PMReport* report)
{
    PMReportText::doPrintHeading(report, getName(), getComment());
    printDefinition(report, getDef());
}

void PMStoredCode::doPrint(PMReport* report)
{
    PMReportText::doPrintHeading(report, getName(), getComment());
    printDefinition(report, getDef());
}

void PMSequence::doPrint(PMReport* report)
{
    // The heading is all: a sequence has no definition text to print.
    PMReportText::doPrintHeading(report, getName(), getComment());
}
