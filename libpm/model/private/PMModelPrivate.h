#pragma once

#include "PMModel.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

class PMTableBase;
class PMThreadControl;
class QPainter;
class QTODBCConnection;

// The state of a reverse engineering; used on the GUI thread only, except
// mapObjects, which the control thread reads while a run lasts.
class PM_NO_EXPORT PMModel::Private {
public:
    static constexpr int kindCount = 7;

    Private() = default;
    Private(Private const&) = delete;
    Private& operator=(Private const&) = delete;
    // Stops and deletes the control thread, then the painter and the progress dialogs.
    ~Private();

    int nGap = 20;
    int nX = 20;
    int nY = 20;
    int nMaxX = 1000;
    int nMaxBottom = 20;
    QPainter* ppainter = nullptr;
    QStringList listNames[kindCount];
    QTODBCConnection* pconnection = nullptr;
    QMap<ObjectType, QStringList> mapObjects;
    PMThreadControl* pthreadControl = nullptr;
    QPointer<QProgressDialog> pprogress[kindCount];
    int nCount[kindCount] = {};

    // The paint device of the measuring painter when there is no editor canvas.
    QImage imageMeasure;
    // Set first thing by the model's destructor: events then make nothing.
    bool bClosing = false;
    // A run has started and its DoneAllEvents has not been handled yet.
    bool bRunning = false;
    // An object of a CreateObjectEvent is being made.
    bool bCreating = false;
    // The running run was cancelled.
    bool bHalted = false;
    // cancel() is stopping the run; an end of the run that arrives meanwhile
    // is deferred to its end.
    bool bCancelling = false;
    bool bDoneDeferred = false;
    // The reference rebuild is running.
    bool bRebuilding = false;
    // The tables this run made, for the reference rebuild.
    QList<QPointer<PMTableBase>> listTablesMade;
};
