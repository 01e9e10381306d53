#pragma once

#include "PMDiagramExport.h"
#include "VTLReport.h"

class DDiagram;

// The report of a diagram document on a printer, with hooks for the report's
// and each page's header and footer: ReportHeader and PageHeader once the
// job has begun, PageFooter and PageHeader around every page break,
// PageFooter and ReportFooter before it ends. They print nothing here.
class PMDIAGRAM_EXPORT DReport : public VTLReport {
public:
    DReport(QPrinter* printer, DDiagram* diagram);
    ~DReport() override;

    DDiagram* getDiagram() const { return pdiagram; }

    bool Begin() override;
    void End() override;

    virtual void ReportHeader();
    virtual void ReportFooter();
    virtual void PageHeader();
    virtual void PageFooter();

protected:
    void newPage() override;

private:
    DDiagram* pdiagram = nullptr;
};
