#pragma once

#include "DLine.h"

class PMModel;

class PMInherit : public DLine {
    Q_OBJECT

public:
    PMInherit(QPoint const& point, PMModel* model, char const* name);
    ~PMInherit() override;
};
