#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include <list>

class PMKey;
class PMReference;

// A column pair of a key: a child column of the key's table and, for a
// foreign key, the parent column it matches. Named "child -> parent".
class PM_EXPORT PMRefExpression : public MVCModel {
    Q_OBJECT

public:
    explicit PMRefExpression(PMKey* key, char const* name = nullptr);
    // A legacy pair of an older file, held by the reference line.
    explicit PMRefExpression(PMReference* line, char const* name = nullptr);
    PMRefExpression(PMReference* line, QString const& child, QString const& parent, char const* name = nullptr);
    ~PMRefExpression() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    // Ignores its argument: the name is always derived from the columns.
    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    // The object's HTML fragment, for its table's or key's page.
    virtual QString getExportDescription(MVCExportHTML* exporter);
    using MVCModel::getExportDescription;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    // A renamed column: its new name goes to the side of its table (the
    // key's own table is the child side).
    void doUsesApply(MVCModel* used) override;

    virtual void setChildColumn(QString const& name);
    virtual void setParentColumn(QString const& name);
    // 0 child, 1 parent; plain assignment, the name is not rebuilt.
    virtual void setColumn(unsigned char index, QString const& name);
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    virtual PMReference* getReference();
    virtual PMKey* getKey();
    virtual QString getChildColumn() const { return stringChildColumn; }
    virtual QString getParentColumn() const { return stringParentColumn; }
    virtual QString getColumn(unsigned char index) const;
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }

    // The "ColumnRef" element.
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;
    // Links the pair to its child (and, for a foreign key, parent) column.
    void doPostLoad(bool pastedOnly) override;

private:
    QString stringChildColumn;
    QString stringParentColumn;
    QString description;
    QString annotation;
};
