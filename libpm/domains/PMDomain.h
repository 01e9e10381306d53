#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include <QStringList>

#include <list>

class PMModel;
class QTODBCConnection;
class QTreeWidgetItem;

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
    virtual void setLength(QString const& text) { length = text; }
    virtual void setPrecision1(QString const& text) { precision1 = text; }
    virtual void setPrecision2(QString const& text) { precision2 = text; }
    virtual void setScale(QString const& text) { scale = text; }
    virtual void setMinimum(QString const& text) { minimum = text; }
    virtual void setMaximum(QString const& text) { maximum = text; }
    virtual void setDefault(QString const& text) { defaultValue = text; }
    virtual void setFormat(QString const& text) { format = text; }
    virtual void setUnit(QString const& text) { unit = text; }
    virtual void setForceUpperCase(bool on) { forceUpperCase = on; }
    virtual void setForceLowerCase(bool on) { forceLowerCase = on; }
    virtual void setRestrictModify(bool on) { restrictModify = on; }
    virtual void setValues(QStringList const& list) { listValues = list; }
    virtual void setServerCheck(QString const& text) { serverCheck = text; }
    virtual void setClientCheck(QString const& text) { clientCheck = text; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    // Rebuilds the data type with arguments from the grammar's syntax of the
    // data type and the current arguments; empty when the type is unknown.
    virtual void setDataTypeWithArgs();
    virtual void setMandatory(bool on) { mandatory = on; }

    // The nearest model above the domain, or null.
    virtual PMModel* getModel();
    using MVCModel::getModel;
    // Adds the domain's row under parent and answers it.
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);

    virtual QString getDataType() { return dataType; }
    virtual QString getLength() { return length; }
    virtual QString getPrecision1() { return precision1; }
    virtual QString getPrecision2() { return precision2; }
    virtual QString getScale() { return scale; }
    virtual QString getMinimum() { return minimum; }
    virtual QString getMaximum() { return maximum; }
    virtual QString getDefault() { return defaultValue; }
    virtual QString getFormat() { return format; }
    virtual QString getUnit() { return unit; }
    virtual bool getForceUpperCase() { return forceUpperCase; }
    virtual bool getForceLowerCase() { return forceLowerCase; }
    virtual bool getRestrictModify() { return restrictModify; }
    virtual QStringList getValues() { return listValues; }
    virtual QString getServerCheck() { return serverCheck; }
    virtual QString getClientCheck() { return clientCheck; }
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    virtual QString getDataTypeWithArgs() { return dataTypeWithArgs; }
    virtual bool isMandatory() const { return mandatory; }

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
    QStringList listUsesClass;
    QStringList listUsesName;
    QStringList listUsesPath;

private:
    QString dataType;
    QString dataTypeWithArgs;
    QString length;
    QString precision1;
    QString precision2;
    QString scale;
    QString minimum;
    QString maximum;
    QString defaultValue;
    QString format;
    QString unit;
    bool forceUpperCase = false;
    bool forceLowerCase = false;
    bool restrictModify = false;
    QStringList listValues;
    QString serverCheck;
    QString clientCheck;
    QString description;
    QString annotation;
    bool mandatory = false;
    // Set while the domain reads its element: loading marks nothing modified.
    bool bLoading = false;
};
