#include "PMReport.h"

#include "PMModel.h"

PMReport::PMReport(QPrinter* printer, PMModel* model) : DReport(printer, model), pmodel(model) {}

PMReport::~PMReport() = default;

void PMReport::doPrintHeading(QString const& name, QString const& comment)
{
    QFont const normal = getPainter()->font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    setFont(bold);
    PrintLine(QString(), true, false);
    PrintLine(name.isEmpty() ? QStringLiteral("unknown") : name, true, false);
    setFont(normal);
    if (comment.isEmpty())
        return;
    PrintLine(QString(), true, false);
    PrintLine(QStringLiteral("Comment:"), true, false);
    PrintLine(QString(), true, false);
    PrintLine(comment.trimmed(), true, true);
}
