#pragma once

#include "PMTableBase.h"

class PMTableDerived : public PMTableBase {
    Q_OBJECT

public:
    PMTableDerived(QPoint const& point, PMModel* model, char const* name);
    ~PMTableDerived() override;
};
