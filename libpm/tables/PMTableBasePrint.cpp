#include "PMTableBase.h"

#include "PMChildren.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMReport.h"

#include <QPainter>
#include <QPixmap>

namespace {

QString nameOrUnknown(MVCModel const* object)
{
    QString const name = object->getName();
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

} // namespace

void PMTableBase::doPrint(PMReport* report)
{
    report->doPrintHeading(getName(), getComment());

    // The box as the diagram draws it, on white.
    QRect const box = boundingRect().normalized();
    QPixmap picture(box.right() - box.left() + 1, box.bottom() - box.top() + 1);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.translate(-box.left(), -box.top());
        DObject::doPaint(&painter, DObject::PaintWhole);
    }
    report->drawPixmap(picture);

    doPrintColumnDetails(report);
    doPrintIndexList(report);
    doPrintIndexDetails(report);
}

void PMTableBase::doPrintColumnList(PMReport* report)
{
    report->PrintLine(QString(), true, false);
    report->PrintLine(QStringLiteral("COLUMNS (") + getName() + QStringLiteral(")"), true, false);
    report->PrintLine(QString(), true, false);
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn"))
        report->PrintLine(nameOrUnknown(column), true, false);
}

void PMTableBase::doPrintColumnDetails(PMReport* report)
{
    QString const none;
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn")) {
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

void PMTableBase::doPrintIndexList(PMReport* report)
{
    report->PrintLine(QString(), true, false);
    report->PrintLine(QStringLiteral("INDEXS (") + getName() + QStringLiteral(")"), true, false);
    report->PrintLine(QString(), true, false);
    for (PMIndex* index : childrenOf<PMIndex>(this, "PMIndex"))
        report->PrintLine(nameOrUnknown(index), true, false);
}

void PMTableBase::doPrintIndexDetails(PMReport* report)
{
    QFont const normal = report->getPainter()->font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    QString const table = nameOrUnknown(this);
    for (PMIndex* index : childrenOf<PMIndex>(this, "PMIndex")) {
        report->setFont(bold);
        report->PrintLine(QString(), true, false);
        report->PrintLine(table + QStringLiteral(" - ") + nameOrUnknown(index), true, false);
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
