#pragma once

#include "PMTableBase.h"

class PMTableNormal : public PMTableBase {
    Q_OBJECT

public:
    PMTableNormal(QPoint const& point, PMModel* model, char const* name);
    ~PMTableNormal() override;
};
