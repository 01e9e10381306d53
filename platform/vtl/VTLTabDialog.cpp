/*
 * Stacks a tab widget over a button box in one dialog. Pages go straight into the tabs, and the
 * box's accepted and rejected signals end the dialog, so exec() gets its answer from whichever
 * button was pressed.
 */
#include "VTLTabDialog.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

VTLTabDialog::VTLTabDialog(QWidget* parent, char const* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), ptabs(new QTabWidget(this)), pbuttons(new QDialogButtonBox(QDialogButtonBox::Ok, this))
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(ptabs);
    layout->addWidget(pbuttons);
    connect(pbuttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pbuttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

VTLTabDialog::~VTLTabDialog() = default;

void VTLTabDialog::setCancelButton()
{
    // A second call finds the button and adds nothing, so the box holds at most one Cancel button
    // made here.
    if (!getCancelButton())
        pbuttons->addButton(QDialogButtonBox::Cancel);
}

void VTLTabDialog::addTab(QWidget* page, QString const& label)
{
    ptabs->addTab(page, label);
}

void VTLTabDialog::addTab(QWidget* page, QIcon const& icon, QString const& label)
{
    ptabs->addTab(page, icon, label);
}

QPushButton* VTLTabDialog::getOkButton() const
{
    return pbuttons->button(QDialogButtonBox::Ok);
}

QPushButton* VTLTabDialog::getCancelButton() const
{
    return pbuttons->button(QDialogButtonBox::Cancel);
}
