#include "PMRule.h"

#include "PMModel.h"

PMRule::PMRule(PMModel* model, char const* name) : MVCModel(model, name) {}

PMRule::~PMRule() = default;
