/*
 * Passes the names of one kind to the model one by one, paced by the answers that come back. run()
 * calls loadAllObjects() at most once; for each name it posts a CreateObjectEvent and blocks on a
 * semaphore until the event's handler or destructor calls release(). After the last name, or after
 * stop(), the loop ends and a FinishedEvent tells the model which kind is done. bStop is shared
 * between the threads and is read and written under the mutex.
 */
#include "PMThreadReverse.h"

#include "PMTsan.h"

#include <QCoreApplication>
#include <QMutexLocker>

FinishedEvent::FinishedEvent(ObjectType kind) : QEvent(static_cast<QEvent::Type>(getType(kind))), kind(kind) {}

int FinishedEvent::getType(ObjectType kind)
{
    switch (kind) {
    case ObjectTable:
        return FinishedTableEventType;
    case ObjectView:
        return FinishedViewEventType;
    case ObjectProcedure:
        return FinishedProcedureEventType;
    case ObjectFunction:
        return FinishedFunctionEventType;
    case ObjectSequence:
        return FinishedSequenceEventType;
    case ObjectTrigger:
        return FinishedTriggerEventType;
    case ObjectDomain:
        return FinishedDomainEventType;
    default:
        return 0;
    }
}

CreateObjectEvent::CreateObjectEvent(ObjectType kind, QString const& name, QSemaphore* semaphore)
    : QEvent(static_cast<QEvent::Type>(CreateObjectEventType)), kind(kind), stringName(name), psemaphore(semaphore)
{
}

CreateObjectEvent::~CreateObjectEvent()
{
    release();
}

void CreateObjectEvent::release()
{
    if (bReleased || !psemaphore)
        return;
    // Set before the semaphore is released: the reader then goes on and destroys the semaphore, so
    // the destructor's later call must not reach it.
    bReleased = true;
    pmHandOver(psemaphore);
    psemaphore->release();
}

DoneAllEvents::DoneAllEvents() : QEvent(static_cast<QEvent::Type>(DoneAllEventsType)) {}

PMThreadReverse::PMThreadReverse(QObject* model, ObjectType kind, QStringList const& names)
    : pmodel(model), kind(kind), listNames(names)
{
    pmHandOverAtFinish(this);
}

PMThreadReverse::~PMThreadReverse()
{
    wait();
    pmTakeOver(this);
}

void PMThreadReverse::stop()
{
    {
        QMutexLocker lock(&mutex);
        bStop = true;
    }
    QCoreApplication::sendPostedEvents();
}

void PMThreadReverse::run()
{
    pmTakeOver(this);
    for (;;) {
        {
            QMutexLocker lock(&mutex);
            if (bStop)
                break;
        }
        if (pending)
            loadAllObjects();
        msleep(reversePauseMs);
    }
    if (FinishedEvent::getType(kind) != 0) {
        auto* event = new FinishedEvent(kind);
        pmHandOver(event);
        QCoreApplication::postEvent(pmodel, event);
    }
    pmHandOver(this);
}

void PMThreadReverse::loadAllObjects()
{
    for (QString const& name : std::as_const(listNames)) {
        // Taking the one permit at once leaves zero, so the second acquire() blocks until the
        // event gives a permit back.
        QSemaphore semaphore(1);
        semaphore.acquire();
        {
            // A stop either sees this post or is seen here.
            QMutexLocker lock(&mutex);
            if (bStop)
                break;
            auto* event = new CreateObjectEvent(kind, name, &semaphore);
            pmHandOver(event);
            QCoreApplication::postEvent(pmodel, event);
        }
        semaphore.acquire();
        pmTakeOver(&semaphore);
        msleep(reversePauseMs);
        QMutexLocker lock(&mutex);
        if (bStop)
            break;
    }
    // Ends the loop in run() at its next check, also when listNames is empty; a kind from 0 to 6
    // then still gets its Finished event.
    QMutexLocker lock(&mutex);
    pending = false;
    bStop = true;
}
