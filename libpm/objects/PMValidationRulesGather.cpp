/*
 * Builds the list of validation rules for one level, starting with the model's own table and going
 * on to the rules of the object kinds. Each class contributes through its static getValidations,
 * which gets the same level and list, so no object has to exist yet. A new kind's rules are
 * gathered here only once its call is added below.
 */
#include "PMValidationRules.h"

#include "PMColumn.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMProcedure.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMRule.h"
#include "PMSequence.h"
#include "PMTableBase.h"
#include "PMTrigger.h"
#include "PMView.h"

#include <iterator>

// The gather names every kind, so it sits above them.
namespace PMValidationRules {

namespace {

// The model's own rules.
Default const modelRules[] = {
    {"Model name missing", "Information", "Warning", "Error"},
    {"Model comment missing", "", "Information", "Warning"},
    {"Model description missing", "", "", "Information"},
    {"Model database type missing", "Information", "Warning", "Error"},
    {"Model database name missing", "", "Information", "Warning"},
    {"Model target missing", "", "Information", "Warning"},
    {"Model author missing", "", "Information", "Warning"},
};

} // namespace

// Works on the caller's list and does not clear it first; a null list ends the call before any
// kind is asked.
void doGather(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    if (!list)
        return;
    // The count comes from the array itself, so a rule added to the table needs no other change.
    doAppend(level, list, modelRules, int(std::size(modelRules)));
    PMReference::getValidations(level, list);
    PMRule::getValidations(level, list);
    PMDomain::getValidations(level, list);
    PMSequence::getValidations(level, list);
    PMProcedure::getValidations(level, list);
    PMFunction::getValidations(level, list);
    PMTrigger::getValidations(level, list);
    PMTableBase::getValidations(level, list);
    PMView::getValidations(level, list);
    PMInherit::getValidations(level, list);
    PMColumn::getValidations(level, list);
    PMKey::getValidations(level, list);
    PMIndex::getValidations(level, list);
    PMIndexColumn::getValidations(level, list);
    PMRefExpression::getValidations(level, list);
}

} // namespace PMValidationRules
