/*
 * Domains are found through a hash keyed by lower-cased name, which getDomain fills while
 * bDomainsIndexed is unset.
 */
#include "PMModel.h"

#include "PMDomain.h"
#include "PMRule.h"

// The model's look-up of its domains and its factory of business rules.

PMRule* PMModel::getNewRule()
{
    PMRule* rule = new PMRule(this);
    rule->setListViewItem(getFolderRules()->getListViewItem());
    return rule;
}

PMDomain* PMModel::getDomain(QString name, bool caseSensitive)
{
    if (!bDomainsIndexed) {
        hashDomains.clear();
        for (MVCModel* domain : getModels(QString(), QString(), QStringLiteral("PMDomain"), 1))
            hashDomains[domain->getName().toLower()].append(domain);
        bDomainsIndexed = true;
    }
    // "Id" and "ID" share the entry "id": a case-sensitive search picks the exact one, otherwise
    // the first wins.
    for (MVCModel* domain : hashDomains.value(name.toLower()))
        if (!caseSensitive || domain->getName() == name)
            return static_cast<PMDomain*>(domain);
    return nullptr;
}
