#pragma once

#include "MVCModel.h"

class PMIndex;

class PMIndexColumn : public MVCModel {
    Q_OBJECT

public:
    explicit PMIndexColumn(PMIndex* index);
    ~PMIndexColumn() override;
};
