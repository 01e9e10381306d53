/*
 * Declares a table column as a model object that keeps its own texts and flags and reads and
 * writes itself as XML. Most setters and getters pass straight to one shared PMTypeFields member,
 * while the vector text, the key flags, the hidden flag and the check names sit beside it in the
 * column. The type text with arguments is stored, not computed on reading, so it is rebuilt by a
 * separate call once its parts have changed. Loading takes two steps: doLoad reads the element,
 * and doPostLoad then resolves the links kept in between.
 */
#pragma once

#include "PMExport.h"
#include "MVCModel.h"
#include "PMStoredLinks.h"
#include "PMTypeFields.h"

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
    // The name may be left out, in which case a null pointer, not an empty text, reaches the
    // constructor.
    PMColumn(PMTableBase* table, char const* name = nullptr);
    ~PMColumn() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    virtual void setDataType(QString const& text);
    // Keeps the text as given, without checking that it is a number, and leaves the stored type
    // text with arguments as it was. After changing such a part, call setDataTypeWithArgs, or
    // getDataTypeWithArgs goes on returning the old text.
    virtual void setLength(QString const& text) { fields.length = text; }
    virtual void setPrecision1(QString const& text) { fields.precision1 = text; }
    virtual void setPrecision2(QString const& text) { fields.precision2 = text; }
    virtual void setScale(QString const& text) { fields.scale = text; }
    virtual void setVector(QString const& text) { vector = text; }
    virtual void setDomain(PMDomain* domain);
    virtual void setMinimum(QString const& text) { fields.minimum = text; }
    virtual void setMaximum(QString const& text) { fields.maximum = text; }
    virtual void setDefault(QString const& text) { fields.defaultValue = text; }
    virtual void setFormat(QString const& text) { fields.format = text; }
    virtual void setUnit(QString const& text) { fields.unit = text; }
    // Independent of setForceLowerCase: neither setter clears the other flag, so a caller that
    // wants just one of them has to switch the other off itself.
    virtual void setForceUpperCase(bool on) { fields.forceUpperCase = on; }
    virtual void setForceLowerCase(bool on) { fields.forceLowerCase = on; }
    virtual void setRestrictModify(bool on) { fields.restrictModify = on; }
    virtual void setPrimaryKey(bool on);
    virtual void setUniqueKey(bool on);
    virtual void setForeignKey(bool on);
    // Changes just this flag and leaves foreignKey as it was.
    virtual void setForeignKeyRemote(bool on) { foreignKeyRemote = on; }
    virtual void setMandatory(bool on) { fields.mandatory = on; }
    virtual void setHidden(bool on) { hidden = on; }
    // Replaces the whole list; to add one value, take getValues, append to that copy and set it
    // again.
    virtual void setValues(QStringList const& list) { fields.listValues = list; }
    virtual void setServerCheck(QString const& text) { fields.serverCheck = text; }
    virtual void setClientCheck(QString const& text) { fields.clientCheck = text; }
    virtual void setServerCheckName(QString const& text) { serverCheckName = text; }
    virtual void setClientCheckName(QString const& text) { clientCheckName = text; }
    virtual void setDescription(QString const& text) { fields.description = text; }
    virtual void setAnnotation(QString const& text) { fields.annotation = text; }
    // Rebuilds the data type with arguments from the current fields.
    virtual void setDataTypeWithArgs();

    // Key letters: "pk", "uk", "fk" of the flags set, joined by ",".
    virtual QString getID() const;
    virtual QWidget* getColumnCheckWidget(QWidget* parent);
    virtual QString getDataType() { return fields.dataType; }
    // The text of the column's row in the table box.
    virtual QString getDataTypeToDisplay();
    virtual QString getDataTypeWithArgs() { return fields.dataTypeWithArgs; }
    virtual QString getLength() { return fields.length; }
    virtual QString getPrecision1() { return fields.precision1; }
    virtual QString getPrecision2() { return fields.precision2; }
    virtual QString getScale() { return fields.scale; }
    virtual QString getVector() { return vector; }
    // Null while the column has no domain, so test the result before use.
    virtual PMDomain* getDomain() { return pdomain; }
    virtual QString getMinimum() { return fields.minimum; }
    virtual QString getMaximum() { return fields.maximum; }
    virtual QString getDefault() { return fields.defaultValue; }
    virtual QString getFormat() { return fields.format; }
    virtual QString getUnit() { return fields.unit; }
    virtual bool getForceUpperCase() { return fields.forceUpperCase; }
    virtual bool getForceLowerCase() { return fields.forceLowerCase; }
    virtual bool getRestrictModify() { return fields.restrictModify; }
    virtual bool getPrimaryKey() { return primaryKey; }
    virtual bool getUniqueKey() { return uniqueKey; }
    virtual bool getForeignKey() { return foreignKey; }
    virtual bool getForeignKeyRemote() const { return foreignKeyRemote; }
    virtual bool getMandatory() { return fields.mandatory; }
    virtual bool getHidden() { return hidden; }
    virtual QStringList getValues() { return fields.listValues; }
    virtual QString getServerCheck() { return fields.serverCheck; }
    virtual QString getClientCheck() { return fields.clientCheck; }
    virtual QString getServerCheckName() { return serverCheckName; }
    virtual QString getClientCheckName() { return clientCheckName; }
    // " <pk,uk,fk>" for the flags set, or empty.
    virtual QString getKeyIndicator();
    virtual PMModel* getModel();
    virtual PMTableBase* getTable();
    virtual QString getDescription() { return fields.description; }
    virtual QString getAnnotation() { return fields.annotation; }

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;
    virtual bool doLoadValueList(QDomElement* element);
    // Has to run after doLoad, since a link may name an object that had not been read yet when the
    // column's own element was.
    void doPostLoad(bool pastedOnly) override;

    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    // The object's HTML fragment, for its table's or key's page.
    virtual QString getExportDescription(MVCExportHTML* exporter);
    using MVCModel::getExportDescription;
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
    PMStoredLinks storedLinks;

private:
    void doRefreshListViewItem();
    // The model's domain named text (case ignored), or null.
    PMDomain* getDomainNamed(QString const& text);

    PMTypeFields fields;
    QString vector;
    // A plain pointer: nothing resets it by itself when the domain is destroyed, so it has to be
    // cleared before that happens.
    PMDomain* pdomain = nullptr;
    // The three key flags are separate, so one column can carry several at once: with primaryKey
    // and foreignKey set, getID gives "pk,fk".
    bool primaryKey = false;
    bool uniqueKey = false;
    bool foreignKey = false;
    bool foreignKeyRemote = false;
    // PMTableBase leaves hidden columns out when it measures the box, yet still saves them and
    // lists their names in getColumnNames.
    bool hidden = false;
    QString serverCheckName;
    QString clientCheckName;
    // Set while the column reads its element: the domains are not read yet
    // and the model must not be marked modified.
    bool bLoading = false;
};
