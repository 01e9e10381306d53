#include "PMPropDomain.h"

#include "PMDomain.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QVBoxLayout>

PMPropDomain::PMPropDomain(PMDomain* domain, QWidget* parent) : QDialog(parent), pdomain(domain)
{
    setWindowTitle(QStringLiteral("Domain (") + (pdomain ? pdomain->getName() : QString()) + QStringLiteral(")"));
    if (pdomain)
        setWindowIcon(QIcon(pdomain->getIcon()));
    QVBoxLayout* layout = new QVBoxLayout(this);
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

PMPropDomain::~PMPropDomain() = default;

void PMPropDomain::slotApply() {}
