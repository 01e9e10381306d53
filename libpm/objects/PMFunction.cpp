#include "PMFunction.h"

#include "PMModel.h"

PMFunction::PMFunction(PMModel* model, char const* name) : MVCModel(model, name) {}

PMFunction::~PMFunction() = default;
