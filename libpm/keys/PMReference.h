#pragma once

#include "DLine.h"

class PMModel;

class PMReference : public DLine {
    Q_OBJECT

public:
    PMReference(QPoint const& point, PMModel* model, char const* name);
    ~PMReference() override;
};
