#include "PMValidationReporter.h"

#include "PMModel.h"

PMValidationReporter::PMValidationReporter(PMModel* model, MVCModel* object, VTLObjectPathList const& path)
    : pmodel(model), pobject(object), listPath(path),
      stringSuffix(QStringLiteral(" (") + object->getName() + QLatin1Char(')'))
{
}

bool PMValidationReporter::check(QString const& rule, bool failed, bool withName)
{
    if (!failed)
        return false;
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
    bool* nameFlag = (!pobject->getName().isEmpty() && !nameSeverity.isEmpty()) ? &nameFound : nullptr;
    bool* codeFlag = (!pobject->getCode().isEmpty() && !codeSeverity.isEmpty()) ? &codeFound : nullptr;
    if (!owner || (!nameFlag && !codeFlag) || !owner->getDuplicate(pobject, nameFlag, codeFlag))
        return;
    if (nameFound)
        pobject->doMessageValidate(listPath, nameSeverity, nameRule + stringSuffix);
    if (codeFound)
        pobject->doMessageValidate(listPath, codeSeverity, codeRule + stringSuffix);
}

void PMValidationReporter::checkIdentity(QString const& kind, QString const& description, MVCModel const* owner,
                                         bool bareNameMissing)
{
    check(kind + QStringLiteral(" name missing"), pobject->getName().isEmpty(), !bareNameMissing);
    check(kind + QStringLiteral(" code missing"), pobject->getCode().isEmpty());
    check(kind + QStringLiteral(" comment missing"), pobject->getComment().isEmpty());
    check(kind + QStringLiteral(" description missing"), description.isEmpty());
    checkDuplicates(owner, kind + QStringLiteral(" name duplicate"), kind + QStringLiteral(" code duplicate"));
}
