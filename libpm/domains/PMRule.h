#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include <list>

class PMModel;

// A business rule: a kind, a client and a server expression. Any object of
// the model may use rules; the rule itself uses nothing and has no SQL.
class PM_EXPORT PMRule : public MVCModel {
    Q_OBJECT

public:
    enum enumRuleTypes : int {
        RuleConstraint = 0,
        RuleDefinition = 1,
        RuleFact = 2,
        RuleFormula = 3,
        RuleRequirement = 4,
        RuleValidation = 5
    };

    explicit PMRule(PMModel* model);
    ~PMRule() override;

    // Plain setters: they only store their argument.
    virtual void setRuleType(PMRule::enumRuleTypes type) { ruleType = type; }
    virtual void setExpressionClient(QString const& text) { expressionClient = text; }
    virtual void setExpressionServer(QString const& text) { expressionServer = text; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    // The nearest model above the rule, or null.
    virtual PMModel* getModel();
    using MVCModel::getModel;
    virtual PMRule::enumRuleTypes getRuleType() { return ruleType; }
    virtual QString getExpressionClient() { return expressionClient; }
    virtual QString getExpressionServer() { return expressionServer; }
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }

    // The rule's own element: object id, name, code, type, the encoded
    // texts and the comment as its CDATA child.
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;

    // Marks the model modified.
    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    QWidget* getPropertiesWidget(QWidget* parent) override;

public Q_SLOTS:
    void slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth) override;

private:
    enumRuleTypes ruleType = RuleDefinition;
    QString expressionClient;
    QString expressionServer;
    QString description;
    QString annotation;
};
