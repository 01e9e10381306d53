#include "PMSequence.h"
#include "PMStoredCode.h"
#include "PMView.h"

#include "PMReport.h"

void PMView::doPrint(PMReport*) {}
void PMStoredCode::doPrint(PMReport*) {}
void PMSequence::doPrint(PMReport*) {}
