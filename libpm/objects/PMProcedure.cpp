#include "PMProcedure.h"

#include "PMModel.h"
#include "PMStoredLinks.h"
#include "PMValidationRules.h"

#include <iterator>

PMProcedure::PMProcedure(PMModel* model, char const* name) : MVCModel(model, name)
{
    doCachePixmap(QStringLiteral("procedureIcon"), QStringLiteral(":/Procedure16x16.png"));
}

PMProcedure::~PMProcedure() = default;

QPixmap PMProcedure::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("procedureIcon"));
}

QDomElement PMProcedure::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = MVCModel::doSave(doc, parent, false);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMProcedure::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool const ok = MVCModel::doLoad(element);
    storedLinks.doLoadChildren(*element, "PMProcedure", __LINE__);
    return ok;
}

void PMProcedure::doPostLoad(bool)
{
    storedLinks.doResolve(this, "PMProcedure", __LINE__);
}

void PMProcedure::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Procedure name missing", "Information", "Warning", "Error"},
        {"Procedure code missing", "", "Information", "Warning"},
        {"Procedure comment missing", "", "Information", "Warning"},
        {"Procedure description missing", "", "", "Information"},
        {"Procedure name duplicate", "Information", "Warning", "Error"},
        {"Procedure code duplicate", "Information", "Warning", "Error"},
        {"Procedure definition missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}
