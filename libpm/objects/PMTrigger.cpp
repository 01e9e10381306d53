/*
 * Supplies the kind record that makes a stored code object a trigger, and hands it to the shared
 * constructor and the shared rule list.
 */
#include "PMTrigger.h"

PMStoredCodeKind const PMTrigger::kind = {"PMTrigger", "Trigger", "triggerIcon", ":/Trigger16x16.png", "PMTrigger",
                                            "Trigger definition missing", true};

PMTrigger::PMTrigger(PMModel* model, char const* name) : PMStoredCode(kind, model, name) {}

PMTrigger::~PMTrigger() = default;

void PMTrigger::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    PMStoredCode::getValidations(kind, level, list);
}
