#include "PMTableBase.h"

#include "PMModel.h"

PMTableBase::PMTableBase(QPoint const& point, PMModel* model, char const* name) : DRectangle(point, model, name) {}

PMTableBase::~PMTableBase() = default;
