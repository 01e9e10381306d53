#pragma once

#include "PMExport.h"
#include "PMObjectType.h"

#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QThread>

class PMThreadReverse;

// The control thread of a reverse engineering: walks the kinds in a fixed
// order and, for each kind the model requests, runs one reader thread. It
// touches no model object; it only reads the model's kind-to-names map.
class PM_EXPORT PMThreadControl : public QThread {
    Q_OBJECT

public:
    explicit PMThreadControl(QObject* model);
    // Stops the run and waits for the thread, delivering posted events meanwhile.
    ~PMThreadControl() override;

    // Kinds 0 to 6 request that kind, 7 the end of the run; other values do
    // nothing. GUI thread.
    void go(ObjectType kind);
    // Resets the flags and starts the thread; a stop() after this call is
    // never lost. GUI thread.
    void startRun();
    // Stops the run: the reader is stopped and deleted, and the posted
    // events are delivered meanwhile. GUI thread.
    void stop();

protected:
    void run() override;

private:
    void reverseObjects(ObjectType kind);

    QObject* pmodel = nullptr;
    // The model's kind-to-names map, taken on the GUI thread before start.
    QMap<ObjectType, QStringList> const* pmap = nullptr;
    QMutex mutex;
    bool stopped = false;
    bool finish = false;
    // stop() is still ending the reader it took out; DoneAllEvents waits.
    bool readerStopping = false;
    bool idle[7] = {true, true, true, true, true, true, true};
    PMThreadReverse* preader = nullptr;
};
