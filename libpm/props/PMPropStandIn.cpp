/*
 * Provides a dialog with just a title and OK and Cancel buttons, plus a factory for blank named
 * pages. OK and Cancel only set the dialog's result; neither calls slotApply(), which does nothing
 * anyway.
 */
#include "PMPropStandIn.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

PMPropStandIn::PMPropStandIn(QString const& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    QVBoxLayout* layout = new QVBoxLayout(this);
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PMPropStandIn::~PMPropStandIn() = default;

QWidget* PMPropStandIn::getPage(QString const& name, QWidget* parent)
{
    QWidget* page = new QWidget(parent);
    page->setObjectName(name);
    return page;
}

void PMPropStandIn::slotApply() {}
