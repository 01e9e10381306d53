#include "PMProcedure.h"

#include "PMModel.h"

PMProcedure::PMProcedure(PMModel* model, char const* name) : MVCModel(model, name) {}

PMProcedure::~PMProcedure() = default;
