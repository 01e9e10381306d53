/*
 * Fills views and stored code from a database name split into catalogue, schema and object. A view
 * also queries its columns to draft a SELECT, while stored code takes only its name.
 */
#include "PMStoredCode.h"
#include "PMView.h"

#include "QTODBCStatement.h"

#include <memory>

bool PMView::doLoad(QTODBCConnection* connection, QString const& name)
{
    QString catalogue, schema, object;
    QTODBCStatement::getParsedFilter(QTODBCFilter(name), &catalogue, &schema, &object);
    // The catalogue is dropped from the name: schema S and object V give "S.V", no schema gives
    // "V". Name and size are set before the query, so they stay when it fails.
    setName(schema.isEmpty() ? object : schema + QLatin1Char('.') + object);
    setDefaultSize();
    auto const statement = std::make_unique<QTODBCStatement>(connection);
    if (!QTODBCStatement::isSuccess(statement->doColumns(catalogue, schema, object, QString())))
        return false;
    QString list;
    short rc;
    while (QTODBCStatement::isSuccess(rc = statement->doFetch())) {
        QString const column = statement->getText(4);
        // Skipping nameless columns before the separator is added avoids a stray comma.
        if (column.isEmpty())
            continue;
        if (!list.isEmpty())
            list += QStringLiteral(",\n");
        list += column;
    }
    // A failed fetch leaves the column list short: the definition stays as it was.
    if (rc != QTODBCStatement::NoData)
        return false;
    setDef(QStringLiteral("SELECT ") + list + QStringLiteral("\nFROM "));
    return true;
}

bool PMStoredCode::doLoad(QTODBCConnection*, QString const& name)
{
    QString object;
    QTODBCStatement::getParsedFilter(QTODBCFilter(name), nullptr, nullptr, &object);
    setName(object);
    return true;
}
