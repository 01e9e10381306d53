/*
 * Turns a table of default severities into newly allocated rule properties for one validation
 * level.
 */
#include "PMValidationRules.h"

#include "VTLProperty.h"

namespace PMValidationRules {

void doAppend(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list, Default const* rules, int count)
{
    if (!list || level < MVCModel::ValidationLow || level > MVCModel::ValidationHigh)
        return;
    for (int i = 0; i < count; ++i) {
        // The range check above leaves High as the last case. An entry {"R", "", "Information",
        // "Warning"} gives "Information" at Medium; an empty severity still appends its rule.
        char const* severity = level == MVCModel::ValidationLow      ? rules[i].low
                               : level == MVCModel::ValidationMedium ? rules[i].medium
                                                                     : rules[i].high;
        VTLProperty* rule = new VTLProperty(VTLProperty::PropertyChoice, QString::fromUtf8(rules[i].rule));
        MVCModel::doInitValidationProperty(rule, QString::fromUtf8(severity));
        list->push_back(rule);
    }
}

} // namespace PMValidationRules
