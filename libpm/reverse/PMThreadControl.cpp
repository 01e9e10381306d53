#include "PMThreadControl.h"

#include <QMutexLocker>

PMThreadControl::PMThreadControl(QObject* model) : pmodel(model) {}
PMThreadControl::~PMThreadControl() { wait(); }
void PMThreadControl::go(ObjectType) {}
void PMThreadControl::startRun() {}

void PMThreadControl::stop()
{
    QMutexLocker lock(&mutex);
    stopped = true;
}

void PMThreadControl::run()
{
    for (;;) {
        {
            QMutexLocker lock(&mutex);
            if (stopped)
                return;
        }
        msleep(10);
    }
}

void PMThreadControl::reverseObjects(ObjectType) {}
