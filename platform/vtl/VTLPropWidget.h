#pragma once

#include "PMVTLExport.h"

#include <QWidget>

// Base of every property page and dialog. The host calls slotApply() when the
// user accepts; the other two slots do nothing unless a page gives them a use.
class PMVTL_EXPORT VTLPropWidget : public QWidget {
    Q_OBJECT

public:
    explicit VTLPropWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~VTLPropWidget() override;

public Q_SLOTS:
    virtual void slotApply();
    virtual void slotLoadDefault();
    virtual void slotInsertMacros();
};
