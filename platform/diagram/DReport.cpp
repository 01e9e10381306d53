#include "DReport.h"

DReport::DReport(QPrinter* printer, DDiagram* diagram) : VTLReport(printer), pdiagram(diagram) {}

DReport::~DReport() = default;

void DReport::ReportHeader() {}
void DReport::ReportFooter() {}
void DReport::PageHeader() {}
void DReport::PageFooter() {}
