#pragma once

#include "PMMVCExport.h"

#include <QPointer>
#include <QWidget>

class MVCModel;

// Base of an editor window that shows one object.
class PMMVC_EXPORT MVCEditor : public QWidget {
    Q_OBJECT

public:
    MVCEditor(MVCModel* model, QWidget* parent, char const* name, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MVCEditor() override;

    MVCModel* getMVCModel() const;

private:
    QPointer<MVCModel> pmodel;
};
