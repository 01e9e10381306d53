#include "PMPropDomain.h"

#include "PMDomain.h"

#include <QIcon>

PMPropDomain::PMPropDomain(PMDomain* domain, QWidget* parent)
    : PMPropStandIn(QStringLiteral("Domain (") + (domain ? domain->getName() : QString()) + QStringLiteral(")"), parent),
      pdomain(domain)
{
    if (pdomain)
        setWindowIcon(QIcon(pdomain->getIcon()));
}

PMPropDomain::~PMPropDomain() = default;

void PMPropDomain::slotApply() {}
