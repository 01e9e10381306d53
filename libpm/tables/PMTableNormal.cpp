#include "PMTableNormal.h"

#include "PMModel.h"

PMTableNormal::PMTableNormal(QPoint const& point, PMModel* model, char const* name) : PMTableBase(point, model, name) {}

PMTableNormal::~PMTableNormal() = default;
