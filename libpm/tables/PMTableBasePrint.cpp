/*
 * Prints a table as a heading, the picture of its box, and then the details of its columns and
 * indexes, in the order doPrint sets. The column routines fetch the columns anew and send one
 * report line for each.
 */
#include "PMTableBase.h"

#include "PMChildren.h"
#include "PMColumn.h"
#include "PMExportPage.h"
#include "PMReport.h"

#include <QPainter>
#include <QPixmap>

void PMTableBase::doPrint(PMReport* report)
{
    PMReportText::doPrintHeading(report, getName(), getComment());

    // The box as the diagram draws it, on white, of bounded size.
    report->drawPixmap(PMExportPage::getPicture(this));

    doPrintColumnDetails(report);
    doPrintIndexList(report);
    doPrintIndexDetails(report);
}

// Names only, under a title set between blank lines. A column without a name still takes a line,
// with the text getNameOrUnknown gives.
void PMTableBase::doPrintColumnList(PMReport* report)
{
    report->PrintLine(QString(), true, false);
    report->PrintLine(QStringLiteral("COLUMNS (") + getName() + QStringLiteral(")"), true, false);
    report->PrintLine(QString(), true, false);
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn"))
        report->PrintLine(PMReportText::getNameOrUnknown(column->getName()), true, false);
}

void PMTableBase::doPrintColumnDetails(PMReport* report)
{
    QString const none;
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn")) {
        // The SQL text is joined outside the pattern, so a %1 inside a default or check is not
        // mistaken for a place marker.
        QString line = column->getSQLCreate(false) +
                       QStringLiteral(" %1 %2 %3")
                           .arg(column->getPrimaryKey() ? QStringLiteral("pk") : none,
                                column->getUniqueKey() ? QStringLiteral("uk") : none,
                                column->getForeignKey() ? QStringLiteral("fk") : none);
        QString const comment = column->getComment();
        if (!comment.isEmpty())
            line += QLatin1Char(' ') + comment.trimmed();
        report->PrintLine(line, true, true);
    }
}
