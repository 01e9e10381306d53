#pragma once

#include "PMExport.h"

#include "PMPropStandIn.h"

class PMRule;

// The rule's property dialog, titled "Rule (name)". Its pages come with
// the dialogs of the non-graphical objects; until then it only shows the
// title and applies nothing.
class PM_EXPORT PMPropRule : public PMPropStandIn {
    Q_OBJECT

public:
    PMPropRule(PMRule* rule, QWidget* parent);
    ~PMPropRule() override;

public Q_SLOTS:
    void slotApply();

private:
    PMRule* prule;
};
