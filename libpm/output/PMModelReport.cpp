#include "PMModel.h"

#include "PMReport.h"

void PMModel::doPrintReport() {}
bool PMModel::doPrintReport(QPrinter*) { return false; }
void PMModel::doPrintModelDetails(PMReport*) {}
void PMModel::doPrintTableList(PMReport*) {}
void PMModel::doPrintViewList(PMReport*) {}
void PMModel::doPrintReferenceList(PMReport*) {}
void PMModel::doPrintTableDetails(PMReport*) {}
void PMModel::doPrintViewDetails(PMReport*) {}
