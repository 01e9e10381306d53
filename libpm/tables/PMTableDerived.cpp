#include "PMTableDerived.h"

#include "PMModel.h"

PMTableDerived::PMTableDerived(QPoint const& point, PMModel* model, char const* name) : PMTableBase(point, model, name) {}

PMTableDerived::~PMTableDerived() = default;
