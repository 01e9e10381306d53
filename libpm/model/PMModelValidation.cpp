/*
 * Keeps a model's validation rules and their severities, carries them to and from the model file,
 * and starts the checks. A gather fills listValidations with the rules of a level; severities read
 * from a file are held apart in listStoredValidations, so they can be laid over the list again
 * when the level changes. Look-ups by rule name use a hash that is rebuilt on demand. Saving
 * writes the list first and then the stored entries that found no place in it.
 */
#include "PMModel.h"

#include "Diagnostics.h"
#include "PMObjectPath.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QSet>

namespace {

char const* const sourceName = "PMModel";

} // namespace

void PMModel::getValidations(MVCModel::enumValidationLevels level)
{
    // The gather adds to the list without emptying it, so the rules of an earlier call stay;
    // doApplyValidationLevel clears them first.
    PMValidationRules::doGather(level, &listValidations);
    bValidationsIndexed = false;
}

VTLProperty* PMModel::getValidationProperty(QString const& rule)
{
    // The size test catches rules added or removed without clearing the flag. A replacement that
    // keeps the size is noticed only through the flag, so code that swaps rules must clear it, or
    // the hash keeps pointers to the old ones.
    if (!bValidationsIndexed || nValidationsIndexed != listValidations.size()) {
        hashValidations.clear();
        // The first rule of a name wins. doApplyStoredValidations relies on this when it sends
        // entry 0 through the setter and later ones straight to their rules.
        for (VTLProperty* property : listValidations)
            if (!hashValidations.contains(property->getName()))
                hashValidations.insert(property->getName(), property);
        bValidationsIndexed = true;
        nValidationsIndexed = listValidations.size();
    }
    return hashValidations.value(rule);
}

// An unknown rule answers a null string, so it looks the same as one with the severity "".
QString PMModel::getValidationPropertyValue(QString const& rule)
{
    VTLProperty* property = getValidationProperty(rule);
    return property ? property->getValue() : QString();
}

void PMModel::setValidationPropertyValue(QString const& rule, QString const& severity)
{
    // A rule that is not in the list is passed over without a message.
    if (VTLProperty* property = getValidationProperty(rule))
        property->setValue(severity);
}

void PMModel::doLoadValidation(QDomElement* element)
{
    if (!element)
        return;
    // The new element replaces all earlier entries, while a null element leaves them as they were.
    listStoredValidations.clear();
    QStringList const& severities = getValidationSeverities();
    for (QDomNode node = element->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement child = node.toElement();
        QString const tag = child.tagName();
        QString nameAttribute;
        QString valueAttribute;
        // The attribute names follow the case of the tag: a "Rule" that has only "name" is skipped
        // as nameless. Both forms are read, but doSaveValidation writes the capitalized one.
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
        QString const name = child.attribute(nameAttribute);
        QString const value = child.attribute(valueAttribute);
        // A missing value attribute reads as "", which the message lists as a valid severity. A
        // rejected entry is not stored, so it is not written back either.
        if (!severities.contains(value)) {
            doReportLoadWarning(getPlacedText(child, QStringLiteral("rule \"%1\" has the severity \"%2\", which is none "
                                                                    "of \"\", \"Information\", \"Warning\" and "
                                                                    "\"Error\"; the rule keeps its default")
                                                         .arg(name, value)));
            continue;
        }
        listStoredValidations.append({name, value});
    }
    doApplyStoredValidations();
}

void PMModel::doApplyValidationLevel(MVCModel::enumValidationLevels level)
{
    // The order matters: the old rules go first because the gather appends, and the stored
    // severities come last so that they override the level's defaults.
    doClearValidations();
    getValidations(level);
    doApplyStoredValidations();
}

void PMModel::doApplyStoredValidations()
{
    // The n-th stored entry of a text goes to the n-th rule of that text in
    // the list (a list may hold a rule twice, after two gathers); the first
    // goes through the setter, which a module may refine.
    QHash<QString, QList<VTLProperty*>> held;
    for (VTLProperty* rule : listValidations)
        held[rule->getName()].append(rule);
    // The rule texts that some class declares (the same at every level).
    static QSet<QString> const declared = [] {
        // Runs once per process and keeps only the names. The gathered properties belong to this
        // temporary list, so they are deleted here.
        std::list<VTLProperty*> rules;
        PMValidationRules::doGather(MVCModel::ValidationHigh, &rules);
        QSet<QString> names;
        for (VTLProperty* rule : rules) {
            names.insert(rule->getName());
            delete rule;
        }
        return names;
    }();
    QHash<QString, int> met;
    for (auto const& [name, value] : std::as_const(listStoredValidations)) {
        // With "A" stored twice and held once, the first entry gets n = 0 and sets the held rule;
        // the second gets n = 1, which is not below the size 1, so a declared "A" is added as a
        // second rule. Applying the same entries again then finds both and adds nothing.
        int const n = met[name]++;
        QList<VTLProperty*>& rules = held[name];
        if (n < rules.size()) {
            if (n == 0)
                setValidationPropertyValue(name, value);
            else
                rules.at(n)->setValue(value);
        } else if (declared.contains(name)) {
            // A declared rule the list lacks is added with the file's
            // severity, so that opening and saving keeps what the user chose.
            VTLProperty* rule = new VTLProperty(VTLProperty::PropertyChoice, name);
            doInitValidationProperty(rule, value);
            listValidations.push_back(rule);
            rules.append(rule);
            bValidationsIndexed = false;
        }
        // A rule that no class declares stays out of the list (its look-up
        // answers ""); doSaveValidation writes it back as it was read.
    }
}

bool PMModel::doSaveValidation(QDomDocument* doc, QDomElement* element)
{
    if (!doc || !element)
        return false;
    QDomElement validation = doc->createElement(QStringLiteral("Validation"));
    element->appendChild(validation);
    auto write = [&](QString const& name, QString const& value) {
        QDomElement child = doc->createElement(QStringLiteral("Rule"));
        child.setAttribute(QStringLiteral("Name"), name);
        child.setAttribute(QStringLiteral("Value"), value);
        validation.appendChild(child);
    };
    QHash<QString, int> held;
    // The list's current values are written, so a severity changed since the load replaces the
    // stored one.
    for (VTLProperty const* rule : listValidations) {
        write(rule->getName(), rule->getValue());
        ++held[rule->getName()];
    }
    // Then the stored entries that no rule of the list took, once each.
    QHash<QString, int> met;
    for (auto const& [name, value] : std::as_const(listStoredValidations))
        if (met[name]++ >= held.value(name))
            write(name, value);
    return true;
}

void PMModel::doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path)
{
    PMValidationReporter reporter(this, this, path);
    // Each check gets the rule's text and the condition under which the rule is broken.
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
        // A column whose parent is not a table does reach this call. The path starts at this
        // model, as it does for the model's own checks above.
        object->doValidate(VTLObjectPathItem::TypeObject, PMObjectPath::fromObject(object, this));
    }
}
