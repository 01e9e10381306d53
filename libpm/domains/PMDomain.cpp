#include "PMDomain.h"

#include "PMModel.h"

PMDomain::PMDomain(PMModel* model, char const* name) : MVCModel(model, name) {}

PMDomain::~PMDomain() = default;
