#include "PMModelPrivate.h"

#include "PMThreadControl.h"

#include <QPainter>
#include <QProgressDialog>

PMModel::Private::~Private()
{
    if (pthreadControl) {
        pthreadControl->stop();
        pthreadControl->wait();
        delete pthreadControl;
    }
    delete ppainter;
    for (QProgressDialog* progress : pprogress)
        delete progress;
}

QStringList PMModel::getTableNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getViewNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getProcedureNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getFunctionNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getSequenceNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getTriggerNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getDomainNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getNames(ObjectType, QTODBCConnection*) { return {}; }
bool PMModel::doLoadReferences(QTODBCConnection*, QStringList const&) { return true; }
bool PMModel::doLoadReferencesOptions(QTODBCConnection*, PMReference*, QString&, QString&, QString&, QString&)
{
    return false;
}
QMap<ObjectType, QStringList>* PMModel::getObjectsListForReverse() { return nullptr; }
bool PMModel::isReverseRunning() const { return false; }
bool PMModel::slotReverseEngineer() { return false; }
bool PMModel::slotReverseEngineer(QMap<ObjectType, QStringList> const&) { return false; }
void PMModel::customEvent(QEvent* event) { DDiagram::customEvent(event); }
