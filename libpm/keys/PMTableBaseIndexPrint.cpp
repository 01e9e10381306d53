/*
 * Prints the index part of a table's report section in a short and a long form. doPrintIndexList
 * writes a heading and one name per index, while doPrintIndexDetails gives each index a bold
 * title, its comment, its columns and its options. Both walk the table's PMIndex children and
 * write straight to the report they are given, so the order of the calls is the order of the
 * printed lines.
 */
#include "PMTableBase.h"

#include "PMChildren.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMReport.h"

// The index parts of a table's printed section.

void PMTableBase::doPrintIndexList(PMReport* report)
{
    report->PrintLine(QString(), true, false);
    report->PrintLine(QStringLiteral("INDEXS (") + getName() + QStringLiteral(")"), true, false);
    report->PrintLine(QString(), true, false);
    // The heading above is printed even when the table has no index; doPrintIndexDetails prints
    // nothing in that case.
    for (PMIndex* index : childrenOf<PMIndex>(this, "PMIndex"))
        report->PrintLine(PMReportText::getNameOrUnknown(index->getName()), true, false);
}

void PMTableBase::doPrintIndexDetails(PMReport* report)
{
    // Bold is derived from the painter's current font and undone after each title, so the report
    // needs a painter here and is left with the font it had.
    QFont const normal = report->getPainter()->font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    QString const table = PMReportText::getNameOrUnknown(getName());
    for (PMIndex* index : childrenOf<PMIndex>(this, "PMIndex")) {
        report->setFont(bold);
        report->PrintLine(QString(), true, false);
        report->PrintLine(table + QStringLiteral(" - ") + PMReportText::getNameOrUnknown(index->getName()), true, false);
        report->setFont(normal);

        QString const comment = index->getComment();
        if (!comment.isEmpty()) {
            report->PrintLine(QString(), true, false);
            report->PrintLine(QStringLiteral("Comment:"), true, false);
            report->PrintLine(QString(), true, false);
            report->PrintLine(comment.trimmed(), true, true);
        }

        const QList<PMIndexColumn*> columns = childrenOf<PMIndexColumn>(index, "PMIndexColumn");
        if (!columns.isEmpty()) {
            report->PrintLine(QString(), true, false);
            for (PMIndexColumn* column : columns)
                report->PrintLine(column->getName() + QLatin1Char(' ') + column->getOrder(), true, false);
        }

        report->PrintLine(QString(), true, false);
        report->PrintLine(QStringLiteral("Options:"), true, false);
        report->PrintLine(QString(), true, false);
        report->PrintLine(QStringLiteral("Unique - %1").arg(index->getUnique() ? QStringLiteral("Yes") : QStringLiteral("No")),
                          true, false);
    }
}
