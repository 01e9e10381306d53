#pragma once

#include "PMExport.h"
#include "DRectangle.h"

#include "PMStoredLinks.h"

#include <list>

class PMModel;

// A view box of the diagram; the database module supplies its SQL.
class PM_EXPORT PMView : public DRectangle {
    Q_OBJECT

public:
    PMView(QPoint const& point, PMModel* model, char const* name);
    ~PMView() override;

    QPixmap getIcon() const override;

    // Appends the box's element with a "Uses" child per used object.
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using DRectangle::doLoad;
    using DRectangle::doSave;

    // Resolves the "Uses" paths read from the file.
    void doPostLoad(bool pastedOnly) override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

protected:
    PMStoredLinks storedLinks;
};
