#pragma once

#include "PMExport.h"
#include "MVCModel.h"
#include "PMStoredLinks.h"
#include "PMTypeFields.h"

#include <QStringList>

#include <list>

class PMModel;
class QTODBCConnection;
class QTreeWidgetItem;
class PMReport;

// A named, reusable data type of the model: type text with arguments, value
// constraints, checks and a value list. Columns take their type from it; it
// may use business rules. Abstract: the database module writes its SQL.
class PM_EXPORT PMDomain : public MVCModel {
    Q_OBJECT

public:
    PMDomain(PMModel* model, char const* name = nullptr);
    ~PMDomain() override;

    // Plain setters: they only store their argument. Set the arguments
    // first and the data type last, which rebuilds the text with arguments.
    virtual void setDataType(QString const& text);
    virtual void setLength(QString const& text) { fields.length = text; }
    virtual void setPrecision1(QString const& text) { fields.precision1 = text; }
    virtual void setPrecision2(QString const& text) { fields.precision2 = text; }
    virtual void setScale(QString const& text) { fields.scale = text; }
    virtual void setMinimum(QString const& text) { fields.minimum = text; }
    virtual void setMaximum(QString const& text) { fields.maximum = text; }
    virtual void setDefault(QString const& text) { fields.defaultValue = text; }
    virtual void setFormat(QString const& text) { fields.format = text; }
    virtual void setUnit(QString const& text) { fields.unit = text; }
    virtual void setForceUpperCase(bool on) { fields.forceUpperCase = on; }
    virtual void setForceLowerCase(bool on) { fields.forceLowerCase = on; }
    virtual void setRestrictModify(bool on) { fields.restrictModify = on; }
    virtual void setValues(QStringList const& list) { fields.listValues = list; }
    virtual void setServerCheck(QString const& text) { fields.serverCheck = text; }
    virtual void setClientCheck(QString const& text) { fields.clientCheck = text; }
    virtual void setDescription(QString const& text) { fields.description = text; }
    virtual void setAnnotation(QString const& text) { fields.annotation = text; }
    // Rebuilds the data type with arguments from the grammar's syntax of the
    // data type and the current arguments; empty when the type is unknown.
    virtual void setDataTypeWithArgs();
    virtual void setMandatory(bool on) { fields.mandatory = on; }

    // The nearest model above the domain, or null.
    virtual PMModel* getModel();
    using MVCModel::getModel;
    // Adds the domain's row under parent and answers it.
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);

    virtual QString getDataType() { return fields.dataType; }
    virtual QString getLength() { return fields.length; }
    virtual QString getPrecision1() { return fields.precision1; }
    virtual QString getPrecision2() { return fields.precision2; }
    virtual QString getScale() { return fields.scale; }
    virtual QString getMinimum() { return fields.minimum; }
    virtual QString getMaximum() { return fields.maximum; }
    virtual QString getDefault() { return fields.defaultValue; }
    virtual QString getFormat() { return fields.format; }
    virtual QString getUnit() { return fields.unit; }
    virtual bool getForceUpperCase() { return fields.forceUpperCase; }
    virtual bool getForceLowerCase() { return fields.forceLowerCase; }
    virtual bool getRestrictModify() { return fields.restrictModify; }
    virtual QStringList getValues() { return fields.listValues; }
    virtual QString getServerCheck() { return fields.serverCheck; }
    virtual QString getClientCheck() { return fields.clientCheck; }
    virtual QString getDescription() { return fields.description; }
    virtual QString getAnnotation() { return fields.annotation; }
    virtual QString getDataTypeWithArgs() { return fields.dataTypeWithArgs; }
    virtual bool isMandatory() const { return fields.mandatory; }

    // XML: the element with the domain's attributes, its "ValueList" and
    // one "Uses" child per used object.
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;
    // Appends the "Value" entries of a "ValueList" element to the values.
    virtual bool doLoadValueList(QDomElement* element);
    // Resolves the "Uses" paths read from the file into links.
    void doPostLoad(bool pastedOnly) override;
    // Catalogue hook: the database module reads the named domain.
    virtual bool doLoad(QTODBCConnection* connection, QString const& name);

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;

    // Marks the model modified.
    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    // The object's HTML page; unless textOnly, also written into the
    // export's directory with its pictures.
    QString getExportDescription(MVCExportHTML* exporter, bool textOnly) override;
    // The object's entry on the printed report.
    virtual void doPrint(PMReport* report);
    // Domains make no item of their own in a view.
    MVCControllerListViewItem* getListViewItem(MVCControllerListView* view) override;
    using MVCModel::getListViewItem;
    QWidget* getPropertiesWidget(QWidget* parent) override;
    QString getSQLCreate(bool forScript) override = 0;
    QString getSQLDrop(bool forScript) override = 0;

public Q_SLOTS:
    void slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth) override;

protected:
    // "Uses" elements read from the file, resolved by doPostLoad.
    PMStoredLinks storedLinks;

private:
    PMTypeFields fields;
    // Set while the domain reads its element: loading marks nothing modified.
    bool bLoading = false;
};
