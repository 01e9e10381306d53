#include "PMPropRule.h"

#include "PMRule.h"

#include <QIcon>

PMPropRule::PMPropRule(PMRule* rule, QWidget* parent)
    : PMPropStandIn(QStringLiteral("Rule (") + (rule ? rule->getName() : QString()) + QStringLiteral(")"), parent),
      prule(rule)
{
    if (prule)
        setWindowIcon(QIcon(prule->getIcon()));
}

PMPropRule::~PMPropRule() = default;

void PMPropRule::slotApply() {}
