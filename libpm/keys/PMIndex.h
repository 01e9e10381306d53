#pragma once

#include "PMExport.h"
#include "MVCModel.h"
#include "PMStoredLinks.h"

#include <list>

class PMIndexColumn;
class PMModel;
class PMTableBase;

// An index of a table with its index columns.
class PM_EXPORT PMIndex : public MVCModel {
    Q_OBJECT

public:
    explicit PMIndex(PMTableBase* table, char const* name = nullptr);
    ~PMIndex() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    QPixmap getIcon() const override;
    // The object's HTML fragment, for its table's or key's page.
    virtual QString getExportDescription(MVCExportHTML* exporter);
    using MVCModel::getExportDescription;
    QWidget* getPropertiesWidget(QWidget* parent) override;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;

    virtual void setUnique(bool on) { unique = on; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    // "idx" + the table's name + the number of the table's indexes; when
    // another index holds that name, the lowest free number instead.
    virtual QString getDefaultName();
    virtual bool getUnique() { return unique; }
    virtual PMIndexColumn* getNewIndexColumn();
    virtual PMModel* getModel();
    virtual PMTableBase* getTable();
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    // Whether anything (in practice a key) uses the index.
    virtual bool isUsedByPMKey() { return !listUsedBy.isEmpty(); }

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;
    void doPreSave() override;
    void doPostLoad(bool pastedOnly) override;

public Q_SLOTS:
    void slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth) override;

private:
    PMStoredLinks storedLinks;
    QString description;
    QString annotation;
    bool unique = false;
};
