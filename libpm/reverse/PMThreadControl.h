#pragma once

#include "PMExport.h"

#include <QMutex>
#include <QThread>

// The control thread of a running reverse engineering.
class PM_EXPORT PMThreadControl : public QThread {
    Q_OBJECT

public:
    explicit PMThreadControl(QObject* parent = nullptr);
    ~PMThreadControl() override;

    // Asks the thread to finish; it ends at its next step.
    void stop();
    bool isStopped() const;

protected:
    void run() override;

private:
    mutable QMutex mutex;
    bool bStopped = false;
};
