#pragma once

#include "DRectangle.h"

class PMModel;

class PMView : public DRectangle {
    Q_OBJECT

public:
    PMView(QPoint const& point, PMModel* model, char const* name);
    ~PMView() override;
};
