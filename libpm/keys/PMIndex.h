#pragma once

#include "MVCModel.h"

class PMTableBase;

class PMIndex : public MVCModel {
    Q_OBJECT

public:
    explicit PMIndex(PMTableBase* table);
    ~PMIndex() override;
};
