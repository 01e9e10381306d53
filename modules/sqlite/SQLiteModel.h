#pragma once

#include "PMSQLiteExport.h"
#include "PMModel.h"

// The SQLite model: an embedded database in one file, reached through the
// SQLite 3 ODBC driver. Its own meta-object names the model element
// ("SQLiteModel").
class PMSQLITE_EXPORT SQLiteModel : public PMModel {
    Q_OBJECT

public:
    explicit SQLiteModel(MVCContainer* container);
    ~SQLiteModel() override;

    QString getDatabaseType() override;
    char const** getDefaultKeywords() override;
    // Plain names stand as they are; any other is double-quoted.
    QString getQuotedIdentifier(QString const& name) const override;

    PMTableNormal* getNewTable(QPoint const& point) override;
    PMTableDerived* getNewTableDerived(QPoint const& point) override;
    PMReference* getNewReference(QPoint const& point) override;
    PMView* getNewView(QPoint const& point) override;
    PMDomain* getNewDomain() override;
    PMTrigger* getNewTrigger() override;
    PMProcedure* getNewProcedure() override;
    PMFunction* getNewFunction() override;
    PMSequence* getNewSequence() override;

    // Triggers are not in the ODBC catalogue: their names come from sqlite_master.
    QStringList getTriggerNames(QTODBCConnection* connection) override;

private:
    void doAddDataType(QString const& name, QString const& alias, QString const& syntax, QString const& description);
};
