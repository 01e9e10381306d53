/*
 * Wraps the base report's start, page breaks and end in header and footer hooks; a failed start
 * calls none.
 */
#include "DReport.h"

DReport::DReport(QPrinter* printer, DDiagram* diagram) : VTLReport(printer), pdiagram(diagram) {}

DReport::~DReport() = default;

bool DReport::Begin()
{
    if (!VTLReport::Begin())
        return false;
    ReportHeader();
    PageHeader();
    return true;
}

void DReport::End()
{
    // Without an active job the footers are skipped.
    if (isActive()) {
        PageFooter();
        ReportFooter();
    }
    VTLReport::End();
}

void DReport::newPage()
{
    PageFooter();
    VTLReport::newPage();
    PageHeader();
}

void DReport::ReportHeader() {}
void DReport::ReportFooter() {}
void DReport::PageHeader() {}
void DReport::PageFooter() {}
