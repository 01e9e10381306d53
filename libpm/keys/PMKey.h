#pragma once

#include "PMExport.h"
#include "MVCModel.h"
#include "PMStoredLinks.h"

#include <QPointer>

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
    void doUsesAdd(MVCModel* used) override;
    void doUsesRemove(MVCModel* used) override;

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
    virtual PMModel* getModel();
    virtual bool getPrimary() { return primary; }
    virtual bool getUnique() { return unique; }
    virtual bool getForeign() { return foreign; }
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    virtual PMReference* getReference() const;
    virtual PMIndex* getIndex() const;
    // The table of the line's end, or null without a line.
    virtual PMTableBase* getParentTableObject();
    // The key's own table.
    virtual PMTableBase* getChildTableObject();
    // Side 0 the own table, 1 the parent table.
    virtual PMTableBase* getTableObject(unsigned char side);
    virtual PMRefExpression* getNewRefExpression();
    virtual ModelList getRefExpressionColumns();
    virtual QString getOnDelete() { return onDelete; }
    virtual QString getOnUpdate() { return onUpdate; }
    virtual QString getMatch() { return match; }
    virtual bool getDeferrable() const { return deferrable; }
    virtual bool getDeferred() const { return deferred; }

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;
    void doPreSave() override;
    void doPostLoad(bool pastedOnly) override;

private:
    void doRefreshListViewItem();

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
    QPointer<PMReference> preference;
    QPointer<PMIndex> pindex;
};
