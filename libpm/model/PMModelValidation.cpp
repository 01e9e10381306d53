#include "PMModel.h"

#include "Diagnostics.h"
#include "PMColumn.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMObjectPath.h"
#include "PMProcedure.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMRule.h"
#include "PMSequence.h"
#include "PMTableBase.h"
#include "PMTrigger.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"
#include "PMView.h"

#include <QSet>

#include <iterator>

namespace {

char const* const sourceName = "PMModel";

} // namespace

void PMModel::getValidations(MVCModel::enumValidationLevels level)
{
    PMValidationRules::doGather(level, &listValidations);
    bValidationsIndexed = false;
}

VTLProperty* PMModel::getValidationProperty(QString const& rule)
{
    if (!bValidationsIndexed || nValidationsIndexed != listValidations.size()) {
        hashValidations.clear();
        for (VTLProperty* property : listValidations)
            if (!hashValidations.contains(property->getName()))
                hashValidations.insert(property->getName(), property);
        bValidationsIndexed = true;
        nValidationsIndexed = listValidations.size();
    }
    return hashValidations.value(rule);
}

QString PMModel::getValidationPropertyValue(QString const& rule)
{
    VTLProperty* property = getValidationProperty(rule);
    return property ? property->getValue() : QString();
}

void PMModel::setValidationPropertyValue(QString const& rule, QString const& severity)
{
    if (VTLProperty* property = getValidationProperty(rule))
        property->setValue(severity);
}

void PMModel::doLoadValidation(QDomElement* element)
{
    if (!element)
        return;
    listStoredValidations.clear();
    for (QDomNode node = element->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement child = node.toElement();
        QString const tag = child.tagName();
        QString nameAttribute;
        QString valueAttribute;
        if (tag == QLatin1String("Rule")) {
            nameAttribute = QStringLiteral("Name");
            valueAttribute = QStringLiteral("Value");
        } else if (tag == QLatin1String("rule")) {
            nameAttribute = QStringLiteral("name");
            valueAttribute = QStringLiteral("value");
        } else {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML tag (%1)").arg(tag));
            continue;
        }
        if (!child.hasAttribute(nameAttribute))
            continue;
        listStoredValidations.append({child.attribute(nameAttribute), child.attribute(valueAttribute)});
    }
    doApplyStoredValidations();
}

void PMModel::doApplyValidationLevel(MVCModel::enumValidationLevels level)
{
    doClearValidations();
    getValidations(level);
    doApplyStoredValidations();
}

void PMModel::doApplyStoredValidations()
{
    // Rule texts met so far: a list may hold a rule twice (two gathers), and
    // each stored entry keeps its own severity.
    QSet<QString> met;
    for (auto const& [name, value] : std::as_const(listStoredValidations)) {
        // A rule the list lacks is kept with its stored severity, so that
        // opening and saving a file never loses what the user chose.
        VTLProperty* existing = getValidationProperty(name);
        if (existing && !met.contains(name)) {
            existing->setValue(value);
        } else {
            VTLProperty* rule = new VTLProperty(VTLProperty::PropertyChoice, name);
            doInitValidationProperty(rule, value);
            listValidations.push_back(rule);
            if (!existing)
                hashValidations.insert(name, rule);
            ++nValidationsIndexed;
        }
        met.insert(name);
    }
}

bool PMModel::doSaveValidation(QDomDocument* doc, QDomElement* element)
{
    if (!doc || !element)
        return false;
    QDomElement validation = doc->createElement(QStringLiteral("Validation"));
    element->appendChild(validation);
    for (VTLProperty const* rule : listValidations) {
        QDomElement child = doc->createElement(QStringLiteral("Rule"));
        child.setAttribute(QStringLiteral("Name"), rule->getName());
        child.setAttribute(QStringLiteral("Value"), rule->getValue());
        validation.appendChild(child);
    }
    return true;
}

void PMModel::doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path)
{
    PMValidationReporter reporter(this, this, path);
    reporter.check(QStringLiteral("Model name missing"), getName().isEmpty(), false);
    reporter.check(QStringLiteral("Model comment missing"), getComment().isEmpty());
    reporter.check(QStringLiteral("Model description missing"), getDescription().isEmpty());
    reporter.check(QStringLiteral("Model author missing"), getAuthor().isEmpty());
    MVCModel::doValidate(type, path);
}

void PMModel::doValidateAll()
{
    doValidate(VTLObjectPathItem::TypeObject, PMObjectPath::fromObject(this, this));
    const ModelList objects = getModels(QString(), QString(), QString(), -1);
    for (MVCModel* object : objects) {
        if (object->inherits("MVCContainer"))
            continue;
        // A table checks its own columns.
        if (object->inherits("PMColumn") && object->parent() && object->parent()->inherits("PMTableBase"))
            continue;
        object->doValidate(VTLObjectPathItem::TypeObject, PMObjectPath::fromObject(object, this));
    }
}
