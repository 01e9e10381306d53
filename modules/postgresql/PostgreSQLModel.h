#pragma once

#include "PMModel.h"
#include "PMPostgreSQLExport.h"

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
};
