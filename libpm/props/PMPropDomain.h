#pragma once

#include "PMExport.h"

#include "PMPropStandIn.h"

class PMDomain;

// The domain's property dialog, titled "Domain (name)". Its pages come with
// the dialogs of the non-graphical objects; until then it only shows the
// title and applies nothing.
class PM_EXPORT PMPropDomain : public PMPropStandIn {
    Q_OBJECT

public:
    PMPropDomain(PMDomain* domain, QWidget* parent);
    ~PMPropDomain() override;

public Q_SLOTS:
    void slotApply();

private:
    PMDomain* pdomain;
};
