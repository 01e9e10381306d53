#pragma once

#include "PMSQLiteExport.h"
#include "PMView.h"

// SQLite's view. No meta-object of its own: it is written and found as PMView.
class PMSQLITE_EXPORT SQLiteView : public PMView {
public:
    SQLiteView(QPoint const& point, PMModel* model);
    ~SQLiteView() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;

    // The base's name and columns, then the definition stored in sqlite_master.
    using PMView::doLoad;
    bool doLoad(QTODBCConnection* connection, QString const& name) override;
    // Sets the definition from the CREATE VIEW text that sqlite_master holds
    // for the view: the query after AS, or the whole statement when it names
    // the view's columns. False when the database has no such view.
    bool doLoadDefinition(QTODBCConnection* connection, QString const& name);
    // The query of a CREATE VIEW statement (the text after its first AS), or
    // the statement itself when a column list comes before AS.
    static QString getQueryOf(QString const& createView);
};
