#include "PMSequence.h"
#include "PMStoredCode.h"
#include "PMView.h"

#include "MVCExportHTML.h"

QString PMView::getExportDescription(MVCExportHTML*, bool) { return QString(); }
QString PMStoredCode::getExportDescription(MVCExportHTML*, bool) { return QString(); }
QString PMSequence::getExportDescription(MVCExportHTML*, bool) { return QString(); }
