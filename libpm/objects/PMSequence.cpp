#include "PMSequence.h"

#include "PMModel.h"
#include "PMStoredLinks.h"
#include "PMValidationRules.h"

#include <iterator>

PMSequence::PMSequence(PMModel* model, char const* name) : MVCModel(model, name)
{
    doCachePixmap(QStringLiteral("sequenceIcon"), QStringLiteral(":/Sequence16x16.png"));
}

PMSequence::~PMSequence() = default;

QPixmap PMSequence::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("sequenceIcon"));
}

QDomElement PMSequence::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = MVCModel::doSave(doc, parent, false);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMSequence::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool const ok = MVCModel::doLoad(element);
    storedLinks.doLoadChildren(*element, "PMSequence", __LINE__);
    return ok;
}

void PMSequence::doPostLoad(bool)
{
    storedLinks.doResolve(this, "PMSequence", __LINE__);
}

void PMSequence::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Sequence name missing", "", "Information", "Warning"},
        {"Sequence code missing", "", "Information", "Warning"},
        {"Sequence comment missing", "", "", "Information"},
        {"Sequence description missing", "", "", "Information"},
        {"Sequence name duplicate", "", "Information", "Warning"},
        {"Sequence code duplicate", "", "Information", "Warning"},
        {"Sequence not used", "", "Information", "Warning"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}
