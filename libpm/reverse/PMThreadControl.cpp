/*
 * Drives a reverse engineering by polling: the GUI thread only changes flags under the mutex, and
 * the loop in run() looks at them once per pause and starts a reader thread for each requested
 * kind. reverseObjects() waits for the previous reader before it makes the next, so kinds are read
 * one after another. A run begins with startRun(), takes further kinds through go() and ends
 * through go(ObjectFinish) or stop(). Either way run() leaves its loop and posts DoneAllEvents to
 * the model.
 */
#include "PMThreadControl.h"

#include "PMModel.h"
#include "PMThreadReverse.h"
#include "PMTsan.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace {
// The order in which the control loop visits the kinds.
ObjectType const visitOrder[] = {ObjectDomain,   ObjectTable,    ObjectView,   ObjectProcedure,
                                 ObjectFunction, ObjectSequence, ObjectTrigger};
} // namespace

PMThreadControl::PMThreadControl(QObject* model) : pmodel(model)
{
    pmHandOverAtFinish(this);
}

PMThreadControl::~PMThreadControl()
{
    stop();
    while (!wait(20))
        QCoreApplication::sendPostedEvents();
    pmTakeOver(this);
}

void PMThreadControl::go(ObjectType kind)
{
    QMutexLocker lock(&mutex);
    if (kind >= ObjectTable && kind <= ObjectDomain)
        idle[kind] = false;
    else if (kind == ObjectFinish)
        finish = true;
}

void PMThreadControl::startRun()
{
    {
        // Reset here and not in run(): a stop() that comes before the new thread gets going would
        // otherwise have its flag overwritten.
        QMutexLocker lock(&mutex);
        stopped = false;
        finish = false;
        for (bool& flag : idle)
            flag = true;
        idle[ObjectDomain] = false;
    }
    if (auto* model = qobject_cast<PMModel*>(pmodel))
        pmap = model->getObjectsListForReverse();
    pmHandOver(this);
    start(InheritPriority);
}

void PMThreadControl::stop()
{
    PMThreadReverse* reader = nullptr;
    {
        QMutexLocker lock(&mutex);
        reader = preader;
        preader = nullptr;
        stopped = true;
        // Set in the same locked section as stopped, so run() cannot see the stop alone and post
        // DoneAllEvents too early.
        readerStopping = reader != nullptr;
    }
    if (reader) {
        reader->stop();
        // The reader may still post; keep delivering so it never waits on us.
        while (!reader->wait(20))
            QCoreApplication::sendPostedEvents();
        pmTakeOver(reader);
        delete reader;
        // Its Finished event is delivered while the loop still waits, so the
        // end of the run cannot overtake it.
        QCoreApplication::sendPostedEvents();
        QMutexLocker lock(&mutex);
        readerStopping = false;
        return;
    }
    QCoreApplication::sendPostedEvents();
}

void PMThreadControl::run()
{
    pmTakeOver(this);
    for (;;) {
        {
            QMutexLocker lock(&mutex);
            if (stopped && !readerStopping)
                break;
            for (ObjectType kind : visitOrder) {
                if (!idle[kind]) {
                    reverseObjects(kind);
                    idle[kind] = true;
                }
            }
            // Tested after the kinds, so requests made before the finish still get their reader.
            if (finish)
                stopped = true;
        }
        msleep(reversePauseMs);
    }
    auto* event = new DoneAllEvents;
    pmHandOver(event);
    pmHandOver(this);
    QCoreApplication::postEvent(pmodel, event);
}

// Called with the mutex held.
void PMThreadControl::reverseObjects(ObjectType kind)
{
    if (preader) {
        preader->wait();
        pmTakeOver(preader);
        delete preader;
        preader = nullptr;
    }
    // run() keeps looping while stop() ends a reader; requests met then are used up without
    // starting a new one.
    if (stopped)
        return;
    QStringList names = pmap ? pmap->value(kind) : QStringList();
    preader = new PMThreadReverse(pmodel, kind, names);
    pmHandOver(preader);
    preader->start(InheritPriority);
}
