#include "SQLiteView.h"

#include "PMModel.h"
#include "SQLText.h"

SQLiteView::SQLiteView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}

SQLiteView::~SQLiteView() = default;

QString SQLiteView::getSQLCreate(bool)
{
    QString const definition = getDef().trimmed();
    if (definition.isEmpty())
        return QString();
    if (definition.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
        return SQLText::statement(definition);
    return SQLText::statement(QStringLiteral("CREATE VIEW ") + SQLText::name(getModel(), getName()) +
                              QStringLiteral(" AS\n") + definition);
}

QString SQLiteView::getSQLDrop(bool)
{
    return QStringLiteral("DROP VIEW IF EXISTS ") + SQLText::name(getModel(), getName()) + QStringLiteral(";\n");
}
