#pragma once

#include "PMExport.h"
#include "PMStoredCode.h"

#include <list>

class PMModel;

// A trigger of the model; the database module supplies its SQL.
class PM_EXPORT PMTrigger : public PMStoredCode {
    Q_OBJECT

public:
    PMTrigger(PMModel* model, char const* name = nullptr);
    ~PMTrigger() override;

    static PMStoredCodeKind const kind;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);
};
