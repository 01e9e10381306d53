#pragma once

#include "PMExport.h"
#include "MVCModel.h"
#include "PMStoredLinks.h"

#include <QPointer>
#include <QStringList>

#include <list>

class PMIndex;
class PMModel;
class PMRefExpression;
class PMReference;
class PMTableBase;

// A primary, unique or foreign key of a table, with its column pairs; a
// foreign key owns its reference line.
class PM_EXPORT PMKey : public MVCModel {
    Q_OBJECT

public:
    explicit PMKey(PMTableBase* table);
    ~PMKey() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    QString getListViewItemText() override;
    QWidget* getPropertiesWidget(QWidget* parent) override;
    using MVCModel::getListViewItem;
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    // A key that loses its owned line or its index deletes itself.
    void doUsesAdd(MVCModel* used) override;
    void doUsesRemove(MVCModel* used) override;
    QMetaObject const* getDuplicateKind() const override { return &PMKey::staticMetaObject; }

    // Store the kind flag and push it into the pairs' child columns.
    virtual void setPrimary(bool on);
    virtual void setUnique(bool on);
    virtual void setForeign(bool on);
    virtual void setOnDelete(QString const& text) { onDelete = text; }
    virtual void setOnUpdate(QString const& text) { onUpdate = text; }
    virtual void setMatch(QString const& text) { match = text; }
    virtual void setDeferrable(bool on) { deferrable = on; }
    virtual void setDeferred(bool on) { deferred = on; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    // Sets the line pointer only: no link, no ownership.
    virtual void setReference(PMReference* line);
    // The label mode of the key's line (nothing without a line).
    virtual void setTextField(int mode);
    virtual void clearFlag(int bits) { flags &= ~bits; }
    virtual PMModel* getModel();
    virtual bool getPrimary() { return primary; }
    virtual bool getUnique() { return unique; }
    virtual bool getForeign() { return foreign; }
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    virtual PMReference* getReference() const;
    virtual PMIndex* getIndex() const;
    // The name of the line's parent table; null without a line.
    virtual QString getParentTable();
    // The name of the key's own table; "" without one.
    virtual QString getChildTable();
    virtual QString getTable(unsigned char side);
    // The table of the line's end, or null without a line.
    virtual PMTableBase* getParentTableObject();
    // The key's own table.
    virtual PMTableBase* getChildTableObject();
    // Side 0 the own table, 1 the parent table.
    virtual PMTableBase* getTableObject(unsigned char side);
    virtual PMRefExpression* getNewRefExpression();
    virtual ModelList getRefExpressionColumns();
    virtual int getTextField();
    virtual QString getOnDelete() { return onDelete; }
    virtual QString getOnUpdate() { return onUpdate; }
    virtual QStringList getOnDeleteOptions();
    virtual QStringList getOnUpdateOptions();
    virtual QString getMatch() { return match; }
    virtual bool getDeferrable() const { return deferrable; }
    virtual bool getDeferred() const { return deferred; }
    // Which options the database offers for keys; none in the base.
    virtual bool hasOnDeleteOption() { return false; }
    virtual bool hasOnUpdateOption() { return false; }
    virtual bool hasMatchOption() { return false; }
    virtual bool hasDeferrableOption() { return false; }

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;
    void doPreSave() override;
    void doPostLoad(bool pastedOnly) override;

    // 1 primary, 2 unique, 3 foreign (with a new line owned by the key);
    // any other code leaves the key without a kind.
    virtual void changeKeyType(int type);
    // Unlinks and blanks the parent column of every pair.
    virtual void clearRefColumns();

public Q_SLOTS:
    void slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth) override;

private:
    void doRefreshListViewItem();
    // Drops the owned line (the key stays) after blanking the parent columns.
    void doReleaseLine();

    PMStoredLinks storedLinks;
    QString description;
    QString annotation;
    bool primary = false;
    bool unique = false;
    bool foreign = false;
    QString onDelete;
    QString onUpdate;
    QString match;
    bool deferrable = false;
    bool deferred = false;
    // Bit 8: the key owns its reference line.
    int flags = 0;
    // Held as MVCModel: a dying line or index is compared while it is no
    // longer one.
    QPointer<MVCModel> preference;
    QPointer<MVCModel> pindex;
    // Set while the key asks its line for a text: a request that comes back
    // from the line answers empty.
    bool bAskingLine = false;
    // The element named a kind ("Primary", "Unique" or "Foreign" present).
    bool bKindRead = false;
    bool bDying = false;
};
