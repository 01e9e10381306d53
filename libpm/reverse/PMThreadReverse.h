#pragma once

#include "PMExport.h"
#include "PMObjectType.h"

#include <QEvent>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

// The fixed pace of a reverse engineering, in milliseconds: after every name
// handed over and every cycle of the control and reader loops.
constexpr unsigned long reversePauseMs = 100;

// Event types of a reverse engineering.
enum ReverseEventType {
    FinishedTableEventType = 1124,
    FinishedViewEventType = 1125,
    FinishedProcedureEventType = 1126,
    FinishedFunctionEventType = 1127,
    FinishedSequenceEventType = 1128,
    FinishedTriggerEventType = 1129,
    FinishedDomainEventType = 1130,
    CreateObjectEventType = 1131,
    DoneAllEventsType = 1132
};

// A kind's reader has handed over its names.
class PM_EXPORT FinishedEvent : public QEvent {
public:
    explicit FinishedEvent(ObjectType kind);
    ObjectType getKind() const { return kind; }
    // The Finished event type of a kind, or 0 outside 0 to 6.
    static int getType(ObjectType kind);

private:
    ObjectType kind;
};

// One name for the GUI thread to make an object of. The waiting reader is
// released once: by the handler, or else when the event is destroyed
// (also when Qt drops it undelivered).
class PM_EXPORT CreateObjectEvent : public QEvent {
public:
    CreateObjectEvent(ObjectType kind, QString const& name, QSemaphore* semaphore);
    ~CreateObjectEvent() override;
    CreateObjectEvent(CreateObjectEvent const&) = delete;
    CreateObjectEvent& operator=(CreateObjectEvent const&) = delete;

    ObjectType kind;
    QString stringName;
    QSemaphore* psemaphore = nullptr;

    // Releases the reader, the first time only.
    void release();

private:
    bool bReleased = false;
};

// The control thread's loop has ended.
class PM_EXPORT DoneAllEvents : public QEvent {
public:
    DoneAllEvents();
};

// The reader of one kind: hands its names one at a time to the model as
// CreateObjectEvents and waits until the GUI thread has made each object.
class PM_EXPORT PMThreadReverse : public QThread {
    Q_OBJECT

public:
    PMThreadReverse(QObject* model, ObjectType kind, QStringList const& names);
    ~PMThreadReverse() override;

    // Stops the reader after the current name and delivers the calling
    // thread's posted events. GUI thread.
    void stop();

protected:
    void run() override;

private:
    void loadAllObjects();

    QObject* pmodel = nullptr;
    ObjectType kind;
    QStringList listNames;
    QMutex mutex;
    bool bStop = false;
    bool pending = true;
};
