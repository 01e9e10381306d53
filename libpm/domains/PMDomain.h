#pragma once

#include "MVCModel.h"

class PMModel;

class PMDomain : public MVCModel {
    Q_OBJECT

public:
    PMDomain(PMModel* model, char const* name = nullptr);
    ~PMDomain() override;
};
