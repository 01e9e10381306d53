/*
 * Supplies the constants that make a stored code object a function; constructor and getValidations
 * pass the same kind record to PMStoredCode, which does the work.
 */
#include "PMFunction.h"

PMStoredCodeKind const PMFunction::kind = {"PMFunction", "Function", "functionIcon", ":/Function16x16.png", "PMFunction",
                                            "Function definition missing", false};

PMFunction::PMFunction(PMModel* model, char const* name) : PMStoredCode(kind, model, name) {}

PMFunction::~PMFunction() = default;

void PMFunction::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    PMStoredCode::getValidations(kind, level, list);
}
