#pragma once

#include "MVCModel.h"

class PMTableBase;

class PMKey : public MVCModel {
    Q_OBJECT

public:
    explicit PMKey(PMTableBase* table);
    ~PMKey() override;
};
