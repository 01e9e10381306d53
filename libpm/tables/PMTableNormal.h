#pragma once

#include "PMExport.h"
#include "PMTableBase.h"

// An ordinary table. Abstract: the database module supplies the factories.
class PM_EXPORT PMTableNormal : public PMTableBase {
    Q_OBJECT

public:
    PMTableNormal(QPoint const& point, PMModel* model, char const* name);
    ~PMTableNormal() override;

    QPixmap getIcon() const override;
    QWidget* getPropertiesWidget(QWidget* parent) override;
};
