#include "PMModel.h"

#include "MVCExportHTML.h"

QString PMModel::getExportDescription(MVCExportHTML*) { return QString(); }
QString PMModel::getExportModelDetails(MVCExportHTML*, bool) { return QString(); }
QString PMModel::getExportObjectsList(MVCExportHTML*, bool) { return QString(); }
QStringList PMModel::getExportTablesDetails(MVCExportHTML*, bool) { return {}; }
QStringList PMModel::getExportInheritancesDetails(MVCExportHTML*, bool) { return {}; }
QStringList PMModel::getExportViewsDetails(MVCExportHTML*, bool) { return {}; }
QStringList PMModel::getExportProceduresDetails(MVCExportHTML*, bool) { return {}; }
QStringList PMModel::getExportFunctionsDetails(MVCExportHTML*, bool) { return {}; }
QStringList PMModel::getExportTriggersDetails(MVCExportHTML*, bool) { return {}; }
QStringList PMModel::getExportSequencesDetails(MVCExportHTML*, bool) { return {}; }
QStringList PMModel::getExportDomainsDetails(MVCExportHTML*, bool) { return {}; }
bool PMModel::doExportHTML(QString const&) { return false; }
void PMModel::slotExportHTML() {}
