#pragma once

#include "PMMVCExport.h"

#include "MVCModel.h"

#include <QDialog>
#include <QPointer>

class QListWidget;

// A pick list of objects with check marks and OK/Cancel.
class PMMVC_EXPORT MVCObjectSelect : public QDialog {
    Q_OBJECT

public:
    MVCObjectSelect(QWidget* parent, ModelList objects);
    ~MVCObjectSelect() override;

    // The ticked objects that still exist, in list order.
    ModelList getSelected() const;

    QListWidget* getListWidget() const { return plist; }

private:
    QListWidget* plist;
    QList<QPointer<MVCModel>> listObjects;
};
