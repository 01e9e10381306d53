#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include "PMStoredLinks.h"

#include <list>

class PMModel;
class QTODBCConnection;
class QTreeWidgetItem;
class PMReport;

// A sequence of the model: the common fields, a description, an annotation
// and the objects it uses. The database module derives its sequence class
// and writes its SQL.
class PM_EXPORT PMSequence : public MVCModel {
    Q_OBJECT

public:
    PMSequence(PMModel* model, char const* name = nullptr);
    ~PMSequence() override;

    // Plain setters: they mark nothing modified.
    virtual void setDescription(QString const& text) { stringDescription = text; }
    virtual void setAnnotation(QString const& text) { stringAnnotation = text; }
    // Adds the sequence's row under parent and answers it.
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);
    // The nearest model above the sequence, or null.
    virtual PMModel* getModel();
    using MVCModel::getModel;
    virtual QString getDescription() { return stringDescription; }
    virtual QString getAnnotation() { return stringAnnotation; }
    // The model's word for sequences, "Sequence" when it has none.
    QString getNoun();

    // XML: the element with the common fields, the encoded description and
    // annotation and one "Uses" child per used object.
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    // Catalogue: the name as given, whole.
    virtual bool doLoad(QTODBCConnection* connection, QString const& name);
    using MVCModel::doLoad;
    using MVCModel::doSave;
    // Gives the sequence an object id of its model when it has none.
    void doPreSave() override;
    // Resolves the "Uses" paths read from the file.
    void doPostLoad(bool pastedOnly) override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;

    // Marks the model modified (not while the element is read).
    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    // The object's HTML page; unless textOnly, also written into the
    // export's directory with its pictures.
    QString getExportDescription(MVCExportHTML* exporter, bool textOnly) override;
    // The object's entry on the printed report.
    virtual void doPrint(PMReport* report);
    QWidget* getPropertiesWidget(QWidget* parent) override;

protected:
    // "Uses" elements read from the file, resolved by doPostLoad.
    PMStoredLinks storedLinks;

private:
    QString stringDescription;
    QString stringAnnotation;
    // Set while the sequence reads its element.
    bool bLoading = false;
};
