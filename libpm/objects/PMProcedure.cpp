/*
 * Supplies the constants that make a stored code object a procedure; constructor and
 * getValidations pass the same kind record to PMStoredCode, which does the work.
 */
#include "PMProcedure.h"

PMStoredCodeKind const PMProcedure::kind = {"PMProcedure", "Procedure", "procedureIcon", ":/Procedure16x16.png", "PMProcedure",
                                            "Procedure definition missing", false};

PMProcedure::PMProcedure(PMModel* model, char const* name) : PMStoredCode(kind, model, name) {}

PMProcedure::~PMProcedure() = default;

void PMProcedure::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    PMStoredCode::getValidations(kind, level, list);
}
