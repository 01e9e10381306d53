#include "PMModelPrivate.h"

#include "PMThreadControl.h"

#include <QPainter>
#include <QProgressDialog>

// The state of a reverse engineering belongs to this folder: the model's
// record is torn down here, where the control thread is known.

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
