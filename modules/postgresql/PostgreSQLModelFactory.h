#pragma once

#include "PMModelFactory.h"
#include "PMPostgreSQLExport.h"

// Makes PostgreSQL models; the module is recorded in model files as "postgresql".
class PMPOSTGRESQL_EXPORT PostgreSQLModelFactory : public PMModelFactory {
public:
    PostgreSQLModelFactory();
    ~PostgreSQLModelFactory() override;

    QString getName() override;
    PMModel* getNewModel(MVCContainer* container) override;
};
