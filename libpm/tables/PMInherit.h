/*
 * Declares the line between a derived table and its base, which adds a description and an
 * annotation to what DLine already holds. The tables at its ends are looked up through getters and
 * not stored in the line.
 */
#pragma once

#include "PMExport.h"
#include "DLine.h"

#include <list>

class PMModel;
class PMTableBase;
class PMTableDerived;

// The inheritance line: its begin is glued to the derived table, its end to
// the base table, where the arrow is drawn.
class PM_EXPORT PMInherit : public DLine {
    Q_OBJECT

public:
    PMInherit(QPoint const& point, PMModel* model, char const* name);
    ~PMInherit() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    // Null when no PMModel is found among the parents.
    virtual PMModel* getModel();
    // Either table getter can return null, since a line may exist with one or both ends free;
    // doValidate reports that case.
    virtual PMTableDerived* getTableDerived();
    virtual PMTableBase* getTableBase();
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }

    QPixmap getIcon() const override;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    void doPaint(QPainter* painter) override;
    using DLine::doPaint;
    QString getProperties(QDomDocument* doc) override;
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using DLine::doLoad;
    using DLine::doSave;

public Q_SLOTS:
    void slotApplyProperties(QString xml) override;
    void doLoadDefaults() override;

private:
    QString description;
    QString annotation;
};
