#pragma once

#include "MVCModel.h"

class PMModel;

class PMProcedure : public MVCModel {
    Q_OBJECT

public:
    PMProcedure(PMModel* model, char const* name = nullptr);
    ~PMProcedure() override;
};
