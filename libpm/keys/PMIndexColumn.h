#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include <list>

class PMIndex;

// One column of an index; its name is the indexed table column's name, to
// which it is linked. A new name links the table column of that name; a
// rename of the linked column is followed, keeping the link.
class PM_EXPORT PMIndexColumn : public MVCModel {
    Q_OBJECT

public:
    explicit PMIndexColumn(PMIndex* index, char const* name = nullptr);
    ~PMIndexColumn() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    // The object's HTML fragment, for its table's or key's page.
    virtual QString getExportDescription(MVCExportHTML* exporter);
    using MVCModel::getExportDescription;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    void doUsesApply(MVCModel* used) override;

    virtual void setOrder(QString const& text) { order = text; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    virtual PMIndex* getIndex() { return pindex; }
    virtual QString getOrder() { return order; }
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;

private:
    // Links the table column of the name, reporting when there is none.
    void doLinkColumn(QString const& name);

    PMIndex* pindex;
    QString description;
    QString annotation;
    QString order;
};
