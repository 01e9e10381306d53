/*
 * Moves a view between the database and the model by its definition, which may be a bare query or
 * a complete CREATE VIEW statement. Loading cuts the stored statement down to its query where it
 * can, and getSQLCreate tells the two forms apart by the leading CREATE and adds the missing head
 * to a bare query.
 */
#include "SQLiteView.h"

#include "PMModel.h"
#include "QTODBCStatement.h"
#include "SQLCatalogue.h"
#include "SQLText.h"

SQLiteView::SQLiteView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}

SQLiteView::~SQLiteView() = default;

QString SQLiteView::getSQLCreate(bool)
{
    QString const definition = getDef().trimmed();
    // A view without a definition gives no statement at all, rather than a CREATE VIEW with
    // nothing after AS.
    if (definition.isEmpty())
        return QString();
    // A complete statement goes out as it stands, so the name written in it counts, not the
    // model's name.
    if (definition.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
        return SQLText::statement(definition);
    return SQLText::statement(QStringLiteral("CREATE VIEW ") + SQLText::name(getModel(), getName()) +
                              QStringLiteral(" AS\n") + definition);
}

QString SQLiteView::getSQLDrop(bool)
{
    return QStringLiteral("DROP VIEW IF EXISTS ") + SQLText::name(getModel(), getName()) + QStringLiteral(";\n");
}

bool SQLiteView::doLoad(QTODBCConnection* connection, QString const& name)
{
    if (!PMView::doLoad(connection, name))
        return false;
    return doLoadDefinition(connection, name);
}

bool SQLiteView::doLoadDefinition(QTODBCConnection* connection, QString const& name)
{
    QString view;
    QTODBCStatement::getParsedFilter(QTODBCFilter(name), nullptr, nullptr, &view);
    bool found = false;
    QString const sql = SQLCatalogue::getText(
        connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"),
        {QStringLiteral("view"), view}, &found);
    if (!found)
        return false;
    setDef(getQueryOf(sql));
    return true;
}

QString SQLiteView::getQueryOf(QString const& createView)
{
    // The first AS outside quotes and brackets ends the name part.
    QChar quote;
    for (qsizetype i = 0; i < createView.size(); ++i) {
        QChar const c = createView.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a name closes and at once reopens the quoted part, so a"b
            // written as "a""b" is still skipped whole.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // A bracket closes with a different character than it opens with, so the closing one
            // is what is remembered.
            quote = QLatin1Char(']');
            continue;
        }
        // A parenthesis before AS starts a column list. For CREATE VIEW v(a) AS SELECT 1 the whole
        // text is kept, since the query alone would lose the column name a.
        if (c == QLatin1Char('('))
            return createView.trimmed();
        bool const before = i == 0 || createView.at(i - 1).isSpace() || createView.at(i - 1) == QLatin1Char(')');
        bool const after = i + 2 >= createView.size() || createView.at(i + 2).isSpace() ||
                           createView.at(i + 2) == QLatin1Char('(');
        // AS counts only as a whole word, so the letters in "alias" do not match. CREATE VIEW "as"
        // AS SELECT 1 skips the quoted name and gives SELECT 1.
        if (before && after && createView.mid(i, 2).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
            return createView.mid(i + 2).trimmed();
    }
    return createView.trimmed();
}
