#pragma once

#include "DRectangle.h"

class PMModel;

class PMTableBase : public DRectangle {
    Q_OBJECT

public:
    PMTableBase(QPoint const& point, PMModel* model, char const* name);
    ~PMTableBase() override;
};
