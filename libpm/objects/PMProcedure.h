#pragma once

#include "PMExport.h"
#include "PMStoredCode.h"

#include <list>

class PMModel;

// A stored procedure of the model; the database module supplies its SQL.
class PM_EXPORT PMProcedure : public PMStoredCode {
    Q_OBJECT

public:
    PMProcedure(PMModel* model, char const* name = nullptr);
    ~PMProcedure() override;

    static PMStoredCodeKind const kind;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);
};
