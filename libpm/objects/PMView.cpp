#include "PMView.h"

#include "PMModel.h"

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
    PMModel::doSaveUses(doc, &element, this);
    return element;
}

bool PMView::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool const ok = DRectangle::doLoad(element);
    PMModel::doLoadUsesChildren(element, &listUsesPath, &listUsesClass, &listUsesName, "PMView");
    return ok;
}

void PMView::doPostLoad(bool pastedOnly)
{
    DRectangle::doPostLoad(pastedOnly);
    PMModel::doPostLoadUses(this, &listUsesPath, &listUsesClass, &listUsesName, "PMView", __LINE__);
}

void PMView::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMModel::ValidationDefault const rules[] = {
        {"View name missing", "", "Information", "Warning"},
        {"View code missing", "", "Information", "Warning"},
        {"View comment missing", "", "", "Information"},
        {"View description missing", "", "", "Information"},
        {"View name duplicate", "", "Information", "Warning"},
        {"View code duplicate", "", "Information", "Warning"},
        {"View definition missing", "", "Information", "Warning"},
    };
    PMModel::doAppendValidations(level, list, rules, int(std::size(rules)));
}
