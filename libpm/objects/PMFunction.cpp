#include "PMFunction.h"

#include "PMModel.h"
#include "PMStoredLinks.h"
#include "PMValidationRules.h"

#include <iterator>

PMFunction::PMFunction(PMModel* model, char const* name) : MVCModel(model, name)
{
    doCachePixmap(QStringLiteral("functionIcon"), QStringLiteral(":/Function16x16.png"));
}

PMFunction::~PMFunction() = default;

QPixmap PMFunction::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("functionIcon"));
}

QDomElement PMFunction::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = MVCModel::doSave(doc, parent, false);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMFunction::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool const ok = MVCModel::doLoad(element);
    storedLinks.doLoadChildren(*element, "PMFunction", __LINE__);
    return ok;
}

void PMFunction::doPostLoad(bool)
{
    storedLinks.doResolve(this, "PMFunction", __LINE__);
}

void PMFunction::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Function name missing", "Information", "Warning", "Error"},
        {"Function code missing", "", "Information", "Warning"},
        {"Function comment missing", "", "Information", "Warning"},
        {"Function description missing", "", "", "Information"},
        {"Function name duplicate", "Information", "Warning", "Error"},
        {"Function code duplicate", "Information", "Warning", "Error"},
        {"Function definition missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}
