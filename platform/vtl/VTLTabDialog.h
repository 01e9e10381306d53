#pragma once

#include "PMVTLExport.h"

#include <QDialog>

class QDialogButtonBox;
class QIcon;
class QPushButton;
class QTabWidget;

// A dialog of tabs above an OK button; setCancelButton() adds Cancel.
// exec() answers non-zero after OK. The owner deletes it.
class PMVTL_EXPORT VTLTabDialog : public QDialog {
    Q_OBJECT

public:
    VTLTabDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags = Qt::WindowFlags());
    ~VTLTabDialog() override;

    void setCancelButton();
    // The page becomes a child of the dialog's tab widget.
    void addTab(QWidget* page, QString const& label);
    void addTab(QWidget* page, QIcon const& icon, QString const& label);

    QTabWidget* getTabWidget() const { return ptabs; }
    QPushButton* getOkButton() const;
    // Null until setCancelButton() was called.
    QPushButton* getCancelButton() const;

private:
    QTabWidget* ptabs;
    QDialogButtonBox* pbuttons;
};
