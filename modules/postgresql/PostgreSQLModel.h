#pragma once

#include "PMModel.h"
#include "PMPostgreSQLExport.h"

#include <QPointer>

class PMKey;

// The PostgreSQL model: a server database with schemas, sequences, domains,
// table inheritance and stored code, reached through psqlODBC. Its own
// meta-object names the model element ("PostgreSQLModel").
class PMPOSTGRESQL_EXPORT PostgreSQLModel : public PMModel {
    Q_OBJECT

public:
    explicit PostgreSQLModel(MVCContainer* container);
    ~PostgreSQLModel() override;

    QString getDatabaseType() override;
    char const** getDefaultKeywords() override;
    QString getDefaultSchema() const override;
    // Plain lower-case names stand as they are; any other is double-quoted.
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

    // Stored code, sequences and triggers of the user schemas (not pg_catalog,
    // information_schema or pg_toast), read from pg_catalog as "schema.name".
    // Functions include trigger functions; objects of extensions are left out.
    QStringList getProcedureNames(QTODBCConnection* connection) override;
    QStringList getFunctionNames(QTODBCConnection* connection) override;
    QStringList getSequenceNames(QTODBCConnection* connection) override;
    QStringList getTriggerNames(QTODBCConnection* connection) override;
    // The referential actions and deferral of the reference's key, read from
    // pg_constraint once per key (the hook comes once per key column).
    bool doLoadReferencesOptions(QTODBCConnection* connection, PMReference* reference, QString& schema,
                                 QString& table, QString& parentSchema, QString& parentTable) override;

private:
    QStringList getStoredCodeNames(QTODBCConnection* connection, QString const& kind);

    QPointer<PMKey> pkeyOptionsRead;
};
