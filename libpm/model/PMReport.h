#pragma once

#include "DReport.h"
#include "PMExport.h"

class PMModel;

// The printed report of a model.
class PM_EXPORT PMReport : public DReport {
public:
    PMReport(QPrinter* printer, PMModel* model);
    ~PMReport() override;

    PMModel* getModel() const { return pmodel; }

private:
    PMModel* pmodel = nullptr;
};
