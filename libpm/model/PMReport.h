#pragma once

#include "DReport.h"
#include "PMExport.h"

class PMModel;
class QString;

// The printed report of a model.
class PM_EXPORT PMReport : public DReport {
public:
    PMReport(QPrinter* printer, PMModel* model);
    ~PMReport() override;

    PMModel* getModel() const { return pmodel; }

private:
    PMModel* pmodel = nullptr;
};

namespace PMReportText {

// The name as the printed sections show it: "unknown" when empty.
PM_EXPORT QString getNameOrUnknown(QString const& name);

// The opening of an object's printed section: an empty line and the name
// in bold ("unknown" when empty), then, when the comment is not empty,
// "Comment:" between empty lines and the comment trimmed. The font is the
// one on entry afterwards.
PM_EXPORT void doPrintHeading(PMReport* report, QString const& name, QString const& comment);

} // namespace PMReportText
