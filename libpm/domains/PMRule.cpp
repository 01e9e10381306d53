/*
 * Keeps a business rule's texts and kind, writes them to one XML element and reads them back, and
 * checks the rule against the model. A rename through setName marks the model modified, while
 * doLoad goes round it so that opening a file changes nothing. Attribute names appear once in
 * doSave and once in doLoad and must stay the same in both, or the value is lost on reading.
 */
#include "PMRule.h"

#include "PMModel.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <iterator>

PMRule::PMRule(PMModel* model) : MVCModel(model, nullptr)
{
    doCachePixmap(QStringLiteral("ruleIcon"), QStringLiteral(":/Rule_pm_16x16.png"));
}

PMRule::~PMRule() = default;

PMModel* PMRule::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

void PMRule::setName(QString const& name)
{
    MVCModel::setName(name);
    // A rule without a model above it is still renamed; there is just nothing to mark.
    if (PMModel* model = getModel())
        model->setModified(true);
}

QPixmap PMRule::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("ruleIcon"));
}

void PMRule::slotGoToView(VTLObjectPathList, unsigned int)
{
    slotProperties(nullptr);
}

// ---- XML ---------------------------------------------------------------------------

QDomElement PMRule::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = doc->createElement(getClassName());
    element.setAttribute(QStringLiteral("OID"), getOID());
    if (!getName().isEmpty())
        element.setAttribute(QStringLiteral("Name"), getName());
    if (!getCode().isEmpty())
        element.setAttribute(QStringLiteral("Code"), getCode());
    // The enumerator's number goes into the file, so RuleFormula is stored as 3. Renumbering the
    // enumeration would change the meaning of saved files.
    element.setAttribute(QStringLiteral("RuleType"), static_cast<int>(ruleType));
    QString const longTexts[][2] = {{QStringLiteral("ExpressionClient"), getExpressionClient()},
                                    {QStringLiteral("ExpressionServer"), getExpressionServer()},
                                    {QStringLiteral("Description"), getDescription()},
                                    {QStringLiteral("Annotation"), getAnnotation()}};
    for (auto const& longText : longTexts)
        setLongTextAttribute(element, longText[0], longText[1]);
    setTextSections(doc, element, getComment(), QStringLiteral("Comment"));
    // With a null parent the element is returned unattached, and the caller has to place it.
    if (parent)
        parent->appendChild(element);
    return element;
}

bool PMRule::doLoad(QDomElement* element)
{
    // Nothing to read counts as success, and the rule keeps its values.
    if (!element)
        return true;
    QString const oid = element->attribute(QStringLiteral("OID"));
    if (!oid.isEmpty())
        setOID(oid.toInt());
    // Loading marks nothing modified: the framework's rename, not setName.
    QString const name = element->attribute(QStringLiteral("Name"));
    if (!name.isEmpty())
        MVCModel::setName(name);
    // Unlike the name, the code is set even when the attribute is missing, which leaves it empty.
    setCode(element->attribute(QStringLiteral("Code")));
    QString const type = element->attribute(QStringLiteral("RuleType"));
    // "3" becomes RuleFormula. A missing attribute keeps the present kind, and text that is no
    // number converts to 0, which is RuleConstraint.
    if (!type.isEmpty())
        ruleType = static_cast<enumRuleTypes>(type.toInt());
    getLongTextAttribute(element, QStringLiteral("ExpressionClient"), &expressionClient);
    getLongTextAttribute(element, QStringLiteral("ExpressionServer"), &expressionServer);
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    QString comment;
    if (getTextSections(element, QStringLiteral("Comment"), &comment))
        setComment(comment);
    return true;
}

// ---- validation ----------------------------------------------------------------------

void PMRule::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    // The text "Rule not used" is repeated in doValidate, where it selects the check, so both
    // places must change together.
    static PMValidationRules::Default const rules[] = {
        {"Rule name missing", "", "Information", "Warning"},
        {"Rule code missing", "", "Information", "Warning"},
        {"Rule comment missing", "", "", "Information"},
        {"Rule description missing", "", "", "Information"},
        {"Rule name duplicate", "", "Information", "Warning"},
        {"Rule code duplicate", "", "Information", "Warning"},
        {"Rule not used", "", "Information", "Warning"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

void PMRule::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.checkIdentity(QStringLiteral("Rule"), getDescription(), model);
    // The users' side of the links decides this: one object in listUsedBy is enough to pass.
    reporter.check(QStringLiteral("Rule not used"), listUsedBy.isEmpty());
}
