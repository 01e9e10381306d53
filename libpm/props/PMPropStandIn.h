#pragma once

#include "PMExport.h"

#include <QDialog>

// Stand-in for the property dialogs of tables and columns until their pages
// exist: a dialog with the object's title that applies nothing.
class PM_EXPORT PMPropStandIn : public QDialog {
    Q_OBJECT

public:
    PMPropStandIn(QString const& title, QWidget* parent);
    ~PMPropStandIn() override;

    // A blank page with the given object name.
    static QWidget* getPage(QString const& name, QWidget* parent);

public Q_SLOTS:
    void slotApply();
};
