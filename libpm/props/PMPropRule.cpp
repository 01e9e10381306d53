#include "PMPropRule.h"

#include "PMRule.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QVBoxLayout>

PMPropRule::PMPropRule(PMRule* rule, QWidget* parent) : QDialog(parent), prule(rule)
{
    setWindowTitle(QStringLiteral("Rule (") + (prule ? prule->getName() : QString()) + QStringLiteral(")"));
    if (prule)
        setWindowIcon(QIcon(prule->getIcon()));
    QVBoxLayout* layout = new QVBoxLayout(this);
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

PMPropRule::~PMPropRule() = default;

void PMPropRule::slotApply() {}
