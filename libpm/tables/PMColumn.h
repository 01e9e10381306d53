#pragma once

#include "MVCModel.h"

class PMTableBase;

class PMColumn : public MVCModel {
    Q_OBJECT

public:
    PMColumn(PMTableBase* table, char const* name = nullptr);
    ~PMColumn() override;
};
