#pragma once

#include "PMExport.h"

#include "MVCModel.h"

#include <list>

class VTLProperty;

// The validation rules of the object kinds with their default severities.
namespace PMValidationRules {

// Default severities of one rule at the levels Low, Medium and High
// ("" = off).
struct Default {
    char const* rule;
    char const* low;
    char const* medium;
    char const* high;
};

// Appends a new rule per entry with its default for the level; levels
// other than 0, 1 and 2 append nothing. The list's owner owns the rules.
PM_EXPORT void doAppend(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list, Default const* rules, int count);

// The rules of the model and of every object kind for the level, appended
// to list.
PM_EXPORT void doGather(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

} // namespace PMValidationRules
