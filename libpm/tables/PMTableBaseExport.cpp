#include "PMColumn.h"
#include "PMTableBase.h"
#include "PMTableDerived.h"

#include "MVCExportHTML.h"

QString PMTableBase::getExportDescription(MVCExportHTML*, bool) { return QString(); }
QString PMTableBase::getExportColumnDetail() { return QString(); }
QString PMTableDerived::getExportDescription(MVCExportHTML*, bool) { return QString(); }
QString PMColumn::getExportDescription(MVCExportHTML*) { return QString(); }
