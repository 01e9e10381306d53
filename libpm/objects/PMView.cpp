#include "PMView.h"

#include "PMModel.h"

PMView::PMView(QPoint const& point, PMModel* model, char const* name) : DRectangle(point, model, name) {}

PMView::~PMView() = default;
