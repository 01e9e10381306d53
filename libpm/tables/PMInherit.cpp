#include "PMInherit.h"

#include "PMModel.h"

PMInherit::PMInherit(QPoint const& point, PMModel* model, char const* name) : DLine(point, model, name) {}

PMInherit::~PMInherit() = default;
