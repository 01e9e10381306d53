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
// ends at the parent table. Its key is the first key among its users.
class PM_EXPORT PMReference : public DLine {
    Q_OBJECT

public:
    PMReference(QPoint const& point, PMModel* model, char const* name);
    ~PMReference() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    QPixmap getIcon() const override;

    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    virtual PMModel* getModel();
    virtual PMKey* getKey();
    virtual PMTableBase* getParentTableObject();
    virtual PMTableBase* getChildTableObject();
    // Whether a column pair of the line or of its key names the column as
    // its parent (child) column; exact comparison.
    virtual bool getParentColumnExists(QString const& name);
    virtual bool getChildColumnExists(QString const& name);
    // A legacy column pair of an older file, held by the line.
    virtual PMRefExpression* getNewRefExpression();
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    virtual QString getMatch() { return match; }
    virtual QString getOnDelete() { return onDelete; }
    virtual QString getOnUpdate() { return onUpdate; }
    // Moves the legacy pairs and options of older files into the key.
    virtual void doUpgrade();
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool onlyOnce = false) override;
    bool doLoad(QDomElement* element) override;
    using DLine::doLoad;
    using DLine::doSave;
    void doPostLoad(bool pastedOnly) override;

private:
    PMStoredLinks storedLinks;
    QString description;
    QString annotation;
    QString match;
    QString onDelete;
    QString onUpdate;
};
