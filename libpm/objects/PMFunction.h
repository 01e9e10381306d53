#pragma once

#include "MVCModel.h"

class PMModel;

class PMFunction : public MVCModel {
    Q_OBJECT

public:
    PMFunction(PMModel* model, char const* name = nullptr);
    ~PMFunction() override;
};
