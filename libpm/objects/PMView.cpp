#include "PMView.h"

#include "PMModel.h"
#include "PMStoredLinks.h"
#include "PMValidationRules.h"

#include <iterator>

PMView::PMView(QPoint const& point, PMModel* model, char const* name) : DRectangle(point, model, name)
{
    doCachePixmap(QStringLiteral("viewIcon"), QStringLiteral(":/View16x16.png"));
}

PMView::~PMView() = default;

QPixmap PMView::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("viewIcon"));
}

QDomElement PMView::doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly)
{
    QDomElement element = DRectangle::doSave(doc, parent, selectedOnly);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMView::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool const ok = DRectangle::doLoad(element);
    storedLinks.doLoadChildren(*element, "PMView", __LINE__);
    return ok;
}

void PMView::doPostLoad(bool pastedOnly)
{
    DRectangle::doPostLoad(pastedOnly);
    storedLinks.doResolve(this, "PMView", __LINE__);
}

void PMView::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"View name missing", "", "Information", "Warning"},
        {"View code missing", "", "Information", "Warning"},
        {"View comment missing", "", "", "Information"},
        {"View description missing", "", "", "Information"},
        {"View name duplicate", "", "Information", "Warning"},
        {"View code duplicate", "", "Information", "Warning"},
        {"View definition missing", "", "Information", "Warning"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}
