#include "PMDomain.h"

#include "MVCExportHTML.h"

QString PMDomain::getExportDescription(MVCExportHTML*, bool) { return QString(); }
