#pragma once

#include "MVCModel.h"


class PMRefExpression : public MVCModel {
    Q_OBJECT

public:
    explicit PMRefExpression(MVCModel* owner);
    ~PMRefExpression() override;
};
