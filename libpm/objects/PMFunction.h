#pragma once

#include "PMExport.h"
#include "PMStoredCode.h"

#include <list>

class PMModel;

// A stored function of the model; the database module supplies its SQL.
class PM_EXPORT PMFunction : public PMStoredCode {
    Q_OBJECT

public:
    PMFunction(PMModel* model, char const* name = nullptr);
    ~PMFunction() override;

    static PMStoredCodeKind const kind;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);
};
