#pragma once

#include "PMExport.h"
#include "DLine.h"
#include "PMStoredLinks.h"

#include <list>

class PMKey;
class PMModel;
class PMRefExpression;
class PMTableBase;
class QTreeWidgetItem;

// The reference line of a foreign key: it begins at the child table and
// ends at the parent table. Its key is the first of its users.
class PM_EXPORT PMReference : public DLine {
    Q_OBJECT

public:
    PMReference(QPoint const& point, PMModel* model, char const* name);
    ~PMReference() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    QPixmap getIcon() const override;
    // The reference's HTML body, for callers outside the documentation.
    virtual QString getExportDescription(MVCExportHTML* exporter);
    using DLine::getExportDescription;
    // The key's dialog; the line's own page for a line without users.
    QWidget* getPropertiesWidget(QWidget* parent) override;
    // The key's texts (asked with false); empty without a key.
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    QMenu* getContextMenu(QPoint const& point, QWidget* parent) override;

    // Polyline clipped at the boxes, end arrow, label by the text field.
    void doPaint(QPainter* painter) override;
    using DLine::doPaint;
    // "Code" and "Label" after the object's own entries.
    QString getProperties(QDomDocument* doc) override;

    virtual void setOnDelete(QString const& text) { onDelete = text; }
    virtual void setOnUpdate(QString const& text) { onUpdate = text; }
    virtual void setMatch(QString const& text) { match = text; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);
    virtual PMModel* getModel();
    // Whether a column pair of the line or of its key names the column as
    // its parent (child) column; exact comparison.
    virtual bool getParentColumnExists(QString const& name);
    virtual bool getChildColumnExists(QString const& name);
    // The names of the glued tables, "" for a free end.
    virtual QString getParentTable();
    virtual QString getChildTable();
    virtual PMTableBase* getParentTableObject();
    virtual PMTableBase* getChildTableObject();
    virtual QString getOnDelete() { return onDelete; }
    virtual QString getOnUpdate() { return onUpdate; }
    virtual QString getMatch() { return match; }
    // A legacy column pair of an older file, held by the line.
    virtual PMRefExpression* getNewRefExpression();
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    virtual PMKey* getKey();
    // Moves the legacy pairs and options of older files into the key.
    virtual void doUpgrade();
    // Lays a new line out from the child's centre to the parent's (a loop
    // below the box for a self reference) and glues it.
    virtual void doSetUp(PMTableBase* ptableChild, PMTableBase* ptableParent);

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool onlyOnce = false) override;
    bool doLoad(QDomElement* element) override;
    using DLine::doLoad;
    using DLine::doSave;
    void doPostLoad(bool pastedOnly) override;

public Q_SLOTS:
    // Reverses the line: the parent table becomes the child table.
    virtual void slotFlip();
    void slotApplyProperties(QString xml) override;
    void doLoadDefaults() override;

private:
    // MATCH, ON DELETE and ON UPDATE of the line that are set go to the key.
    void doMoveOptions(PMKey* key);

    PMStoredLinks storedLinks;
    QString description;
    QString annotation;
    QString match;
    QString onDelete;
    QString onUpdate;
};
