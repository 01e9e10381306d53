#include "PMThreadControl.h"

#include <QMutexLocker>

PMThreadControl::PMThreadControl(QObject* parent) : QThread(parent) {}

PMThreadControl::~PMThreadControl()
{
    stop();
    wait();
}

void PMThreadControl::stop()
{
    QMutexLocker lock(&mutex);
    bStopped = true;
}

bool PMThreadControl::isStopped() const
{
    QMutexLocker lock(&mutex);
    return bStopped;
}

void PMThreadControl::run()
{
    while (!isStopped())
        msleep(10);
}
