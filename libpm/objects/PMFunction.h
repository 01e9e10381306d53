#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include "PMStoredLinks.h"

#include <list>

class PMModel;

// A stored function of the model; the database module supplies its SQL.
class PM_EXPORT PMFunction : public MVCModel {
    Q_OBJECT

public:
    PMFunction(PMModel* model, char const* name = nullptr);
    ~PMFunction() override;

    QPixmap getIcon() const override;

    // Appends the element with the common fields and a "Uses" child per
    // used object under parent.
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;

    // Resolves the "Uses" paths read from the file.
    void doPostLoad(bool pastedOnly) override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

protected:
    PMStoredLinks storedLinks;
};
