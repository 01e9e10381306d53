#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMRefExpression.h"
#include "PMReference.h"

#include "MVCExportHTML.h"

QString PMReference::getExportDescription(MVCExportHTML*) { return QString(); }
QString PMIndex::getExportDescription(MVCExportHTML*) { return QString(); }
QString PMIndexColumn::getExportDescription(MVCExportHTML*) { return QString(); }
QString PMRefExpression::getExportDescription(MVCExportHTML*) { return QString(); }
