#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include <QStringList>

#include <list>

class PMDomain;
class PMModel;
class PMTableBase;

// A column of a table: data type text with its arguments, an optional domain,
// value constraints, key flags, checks and a value list.
class PM_EXPORT PMColumn : public MVCModel {
    Q_OBJECT

public:
    PMColumn(PMTableBase* table, char const* name = nullptr);
    ~PMColumn() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    virtual void setDataType(QString const& text);
    virtual void setLength(QString const& text) { length = text; }
    virtual void setPrecision1(QString const& text) { precision1 = text; }
    virtual void setPrecision2(QString const& text) { precision2 = text; }
    virtual void setScale(QString const& text) { scale = text; }
    virtual void setVector(QString const& text) { vector = text; }
    virtual void setDomain(PMDomain* domain);
    virtual void setMinimum(QString const& text) { minimum = text; }
    virtual void setMaximum(QString const& text) { maximum = text; }
    virtual void setDefault(QString const& text) { defaultValue = text; }
    virtual void setFormat(QString const& text) { format = text; }
    virtual void setUnit(QString const& text) { unit = text; }
    virtual void setForceUpperCase(bool on) { forceUpperCase = on; }
    virtual void setForceLowerCase(bool on) { forceLowerCase = on; }
    virtual void setRestrictModify(bool on) { restrictModify = on; }
    virtual void setPrimaryKey(bool on);
    virtual void setUniqueKey(bool on);
    virtual void setForeignKey(bool on);
    virtual void setForeignKeyRemote(bool on) { foreignKeyRemote = on; }
    virtual void setMandatory(bool on) { mandatory = on; }
    virtual void setHidden(bool on) { hidden = on; }
    virtual void setValues(QStringList const& list) { listValues = list; }
    virtual void setServerCheck(QString const& text) { serverCheck = text; }
    virtual void setClientCheck(QString const& text) { clientCheck = text; }
    virtual void setServerCheckName(QString const& text) { serverCheckName = text; }
    virtual void setClientCheckName(QString const& text) { clientCheckName = text; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    // Rebuilds the data type with arguments from the current fields.
    virtual void setDataTypeWithArgs();

    // Key letters: "pk", "uk", "fk" of the flags set, joined by ",".
    virtual QString getID() const;
    virtual QWidget* getColumnCheckWidget(QWidget* parent);
    virtual QString getDataType() { return dataType; }
    // The text of the column's row in the table box.
    virtual QString getDataTypeToDisplay();
    virtual QString getDataTypeWithArgs() { return dataTypeWithArgs; }
    virtual QString getLength() { return length; }
    virtual QString getPrecision1() { return precision1; }
    virtual QString getPrecision2() { return precision2; }
    virtual QString getScale() { return scale; }
    virtual QString getVector() { return vector; }
    virtual PMDomain* getDomain() { return pdomain; }
    virtual QString getMinimum() { return minimum; }
    virtual QString getMaximum() { return maximum; }
    virtual QString getDefault() { return defaultValue; }
    virtual QString getFormat() { return format; }
    virtual QString getUnit() { return unit; }
    virtual bool getForceUpperCase() { return forceUpperCase; }
    virtual bool getForceLowerCase() { return forceLowerCase; }
    virtual bool getRestrictModify() { return restrictModify; }
    virtual bool getPrimaryKey() { return primaryKey; }
    virtual bool getUniqueKey() { return uniqueKey; }
    virtual bool getForeignKey() { return foreignKey; }
    virtual bool getForeignKeyRemote() const { return foreignKeyRemote; }
    virtual bool getMandatory() { return mandatory; }
    virtual bool getHidden() { return hidden; }
    virtual QStringList getValues() { return listValues; }
    virtual QString getServerCheck() { return serverCheck; }
    virtual QString getClientCheck() { return clientCheck; }
    virtual QString getServerCheckName() { return serverCheckName; }
    virtual QString getClientCheckName() { return clientCheckName; }
    // " <pk,uk,fk>" for the flags set, or empty.
    virtual QString getKeyIndicator();
    virtual PMModel* getModel();
    virtual PMTableBase* getTable();
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;
    virtual bool doLoadValueList(QDomElement* element);
    void doPreSave() override;
    void doPostLoad(bool pastedOnly) override;

    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    QString getListViewItemText() override;
    MVCControllerListViewItem* getListViewItem(MVCControllerListViewItem* parent) override;
    using MVCModel::getListViewItem;
    QWidget* getPropertiesWidget(QWidget* parent) override;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    void doUsesAdd(MVCModel* used) override;
    void doUsesRemove(MVCModel* used) override;

public Q_SLOTS:
    void slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth) override;

protected:
    // "Uses" elements read from the file, resolved by doPostLoad.
    QStringList listUsesClass;
    QStringList listUsesName;
    QStringList listUsesPath;

private:
    void doRefreshListViewItem();
    // The model's domain named text (case ignored), or null.
    PMDomain* getDomainNamed(QString const& text);

    QString dataType;
    QString dataTypeWithArgs;
    QString length;
    QString precision1;
    QString precision2;
    QString scale;
    QString vector;
    PMDomain* pdomain = nullptr;
    QString minimum;
    QString maximum;
    QString defaultValue;
    QString format;
    QString unit;
    bool forceUpperCase = false;
    bool forceLowerCase = false;
    bool restrictModify = false;
    bool primaryKey = false;
    bool uniqueKey = false;
    bool foreignKey = false;
    bool foreignKeyRemote = false;
    bool mandatory = false;
    bool hidden = false;
    QStringList listValues;
    QString serverCheck;
    QString clientCheck;
    QString serverCheckName;
    QString clientCheckName;
    QString description;
    QString annotation;
    // Set while the column reads its element: the domains are not read yet
    // and the model must not be marked modified.
    bool bLoading = false;
};
