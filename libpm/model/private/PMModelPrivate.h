#pragma once

#include "PMModel.h"

#include <QMap>
#include <QRect>
#include <QStringList>

class PMThreadControl;
class QPainter;
class QProgressDialog;
class QTODBCConnection;

// The state of a running reverse engineering; used on the GUI thread only.
class PM_NO_EXPORT PMModel::Private {
public:
    static constexpr int kindCount = 7;

    Private() = default;
    Private(Private const&) = delete;
    Private& operator=(Private const&) = delete;
    // Stops and deletes the control thread, then the painter and the progress dialogs.
    ~Private();

    int nMargin = 20;
    int nX = 20;
    int nY = 20;
    int nRowLimit = 1000;
    int nNextRowY = 20;
    QRect rectLast;
    QPainter* ppainter = nullptr;
    QStringList listNames[kindCount];
    QTODBCConnection* pconnection = nullptr;
    QMap<int, QStringList> mapNames;
    PMThreadControl* pthreadControl = nullptr;
    QProgressDialog* pprogress[kindCount] = {};
    int nCount[kindCount] = {};
};
