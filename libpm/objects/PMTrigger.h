#pragma once

#include "MVCModel.h"

class PMModel;

class PMTrigger : public MVCModel {
    Q_OBJECT

public:
    PMTrigger(PMModel* model, char const* name = nullptr);
    ~PMTrigger() override;
};
