#pragma once

#include "PMSQLiteExport.h"
#include "PMModelFactory.h"

// Makes SQLite models; the module is recorded in model files as "sqlite".
class PMSQLITE_EXPORT SQLiteModelFactory : public PMModelFactory {
public:
    SQLiteModelFactory();
    ~SQLiteModelFactory() override;

    QString getName() override;
    PMModel* getNewModel(MVCContainer* container) override;
};
