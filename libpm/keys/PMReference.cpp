#include "PMReference.h"

#include "PMModel.h"

PMReference::PMReference(QPoint const& point, PMModel* model, char const* name) : DLine(point, model, name) {}

PMReference::~PMReference() = default;
