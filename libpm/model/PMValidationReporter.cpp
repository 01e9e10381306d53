/*
 * Turns failed checks into validation messages on one object, with the severity the model holds
 * under the rule's text. An empty severity switches a rule off, so the rule text is both lookup
 * key and message. checkIdentity composes the rule texts for a kind and runs them through check
 * and checkDuplicates.
 */
#include "PMValidationReporter.h"

#include "PMModel.h"

#include <QHash>

// The suffix is built once here, so a later rename of the object does not show in its findings.
PMValidationReporter::PMValidationReporter(PMModel* model, MVCModel* object, VTLObjectPathList const& path)
    : pmodel(model), pobject(object), listPath(path),
      stringSuffix(QStringLiteral(" (") + object->getName() + QLatin1Char(')'))
{
}

bool PMValidationReporter::check(QString const& rule, bool failed, bool withName)
{
    if (!failed)
        return false;
    // The lookup uses the bare rule; the suffix is added to the message only. For an object T1,
    // "Table code missing" is looked up and "Table code missing (T1)" is reported.
    QString const severity = pmodel->getValidationPropertyValue(rule);
    if (severity.isEmpty())
        return false;
    pobject->doMessageValidate(listPath, severity, withName ? rule + stringSuffix : rule);
    return true;
}

void PMValidationReporter::checkDuplicates(MVCModel const* owner, QString const& nameRule, QString const& codeRule)
{
    QString const nameSeverity = pmodel->getValidationPropertyValue(nameRule);
    QString const codeSeverity = pmodel->getValidationPropertyValue(codeRule);
    bool nameFound = false;
    bool codeFound = false;
    // A null flag stands for a comparison that is not wanted; with both null the search among the
    // children is skipped.
    bool* nameFlag = (!pobject->getName().isEmpty() && !nameSeverity.isEmpty()) ? &nameFound : nullptr;
    bool* codeFlag = (!pobject->getCode().isEmpty() && !codeSeverity.isEmpty()) ? &codeFound : nullptr;
    if (!owner || (!nameFlag && !codeFlag) || !owner->getDuplicate(pobject, nameFlag, codeFlag))
        return;
    if (nameFound)
        pobject->doMessageValidate(listPath, nameSeverity, nameRule + stringSuffix);
    if (codeFound)
        pobject->doMessageValidate(listPath, codeSeverity, codeRule + stringSuffix);
}

namespace {

// The identity rule texts of a kind, built once per kind and thread.
struct IdentityRules {
    QString nameMissing;
    QString codeMissing;
    QString commentMissing;
    QString descriptionMissing;
    QString nameDuplicate;
    QString codeDuplicate;
};

IdentityRules identityRules(QString const& kind)
{
    // One cache per thread needs no lock. The record is returned by value because a later insert
    // may rehash and move the entries.
    thread_local QHash<QString, IdentityRules> rules;
    auto found = rules.constFind(kind);
    if (found == rules.constEnd())
        found = rules.insert(kind, {kind + QStringLiteral(" name missing"), kind + QStringLiteral(" code missing"),
                                    kind + QStringLiteral(" comment missing"),
                                    kind + QStringLiteral(" description missing"),
                                    kind + QStringLiteral(" name duplicate"), kind + QStringLiteral(" code duplicate")});
    return *found;
}

} // namespace

void PMValidationReporter::checkIdentity(QString const& kind, QString const& description, MVCModel const* owner,
                                         bool bareNameMissing)
{
    // A copy: a receiver of a finding may validate other kinds meanwhile.
    IdentityRules const rules = identityRules(kind);
    check(rules.nameMissing, pobject->getName().isEmpty(), !bareNameMissing);
    check(rules.codeMissing, pobject->getCode().isEmpty());
    check(rules.commentMissing, pobject->getComment().isEmpty());
    check(rules.descriptionMissing, description.isEmpty());
    // An empty name or code is reported as missing above and is not compared here, so it gives one
    // finding, not two.
    checkDuplicates(owner, rules.nameDuplicate, rules.codeDuplicate);
}
