/*
 * Ties a report to its model and prints the heading that opens an object's section.
 */
#include "PMReport.h"

#include "PMModel.h"

// The base class gets the model too; pmodel keeps it under its own type for getModel.
PMReport::PMReport(QPrinter* printer, PMModel* model) : DReport(printer, model), pmodel(model) {}

PMReport::~PMReport() = default;

QString PMReportText::getNameOrUnknown(QString const& name)
{
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

void PMReportText::doPrintHeading(PMReport* report, QString const& name, QString const& comment)
{
    QFont const normal = report->getPainter()->font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    report->setFont(bold);
    report->PrintLine(QString(), true, false);
    report->PrintLine(getNameOrUnknown(name), true, false);
    // Restoring the font before the early return covers both ways out, and keeps the comment from
    // printing in bold.
    report->setFont(normal);
    if (comment.isEmpty())
        return;
    report->PrintLine(QString(), true, false);
    report->PrintLine(QStringLiteral("Comment:"), true, false);
    report->PrintLine(QString(), true, false);
    report->PrintLine(comment.trimmed(), true, true);
}
