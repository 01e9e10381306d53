#pragma once

#include "MVCModel.h"

class PMModel;

class PMSequence : public MVCModel {
    Q_OBJECT

public:
    PMSequence(PMModel* model, char const* name = nullptr);
    ~PMSequence() override;
};
