#pragma once

#include "PMDiagramExport.h"
#include "VTLReport.h"

class DDiagram;

// The report of a diagram document on a printer, with hooks for the report's
// and each page's header and footer.
class PMDIAGRAM_EXPORT DReport : public VTLReport {
public:
    DReport(QPrinter* printer, DDiagram* diagram);
    ~DReport() override;

    DDiagram* getDiagram() const { return pdiagram; }

    virtual void ReportHeader();
    virtual void ReportFooter();
    virtual void PageHeader();
    virtual void PageFooter();

private:
    DDiagram* pdiagram = nullptr;
};
