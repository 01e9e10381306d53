#pragma once

#include "MVCModel.h"

class PMModel;

class PMRule : public MVCModel {
    Q_OBJECT

public:
    PMRule(PMModel* model, char const* name = nullptr);
    ~PMRule() override;
};
