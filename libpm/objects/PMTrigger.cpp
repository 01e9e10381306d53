#include "PMTrigger.h"

#include "PMModel.h"

PMTrigger::PMTrigger(PMModel* model, char const* name) : MVCModel(model, name) {}

PMTrigger::~PMTrigger() = default;
