#include "PMSequence.h"

#include "PMModel.h"

PMSequence::PMSequence(PMModel* model, char const* name) : MVCModel(model, name) {}

PMSequence::~PMSequence() = default;
