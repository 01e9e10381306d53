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

    // The opening of an object's section: an empty line and the name in
    // bold ("unknown" when empty), then, when the comment is not empty,
    // "Comment:" between empty lines and the comment trimmed. The font is
    // the one on entry afterwards.
    void doPrintHeading(QString const& name, QString const& comment);

private:
    PMModel* pmodel = nullptr;
};
