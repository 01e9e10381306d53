#include "PMTrigger.h"

#include "PMModel.h"
#include "PMStoredLinks.h"
#include "PMValidationRules.h"

#include <iterator>

PMTrigger::PMTrigger(PMModel* model, char const* name) : MVCModel(model, name)
{
    doCachePixmap(QStringLiteral("triggerIcon"), QStringLiteral(":/Trigger16x16.png"));
}

PMTrigger::~PMTrigger() = default;

QPixmap PMTrigger::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("triggerIcon"));
}

QDomElement PMTrigger::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = MVCModel::doSave(doc, parent, false);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMTrigger::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool const ok = MVCModel::doLoad(element);
    storedLinks.doLoadChildren(*element, "PMTrigger", __LINE__);
    return ok;
}

void PMTrigger::doPostLoad(bool)
{
    storedLinks.doResolve(this, "PMTrigger", __LINE__);
}

void PMTrigger::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Trigger name missing", "Information", "Warning", "Error"},
        {"Trigger code missing", "", "Information", "Warning"},
        {"Trigger comment missing", "", "Information", "Warning"},
        {"Trigger description missing", "", "", "Information"},
        {"Trigger name duplicate", "Information", "Warning", "Error"},
        {"Trigger code duplicate", "Information", "Warning", "Error"},
        {"Trigger definition missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}
