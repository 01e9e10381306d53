#include "PMModel.h"

// Placeholder until the validation rule list lands.
void PMModel::getValidations(MVCModel::enumValidationLevels) {}
void PMModel::setValidationPropertyValue(QString const&, QString const&) {}
QString PMModel::getValidationPropertyValue(QString const&) { return QString(); }
VTLProperty* PMModel::getValidationProperty(QString const&) { return nullptr; }
void PMModel::doLoadValidation(QDomElement*) {}
bool PMModel::doSaveValidation(QDomDocument* doc, QDomElement* element)
{
    element->appendChild(doc->createElement(QStringLiteral("Validation")));
    return true;
}
void PMModel::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList) {}
void PMModel::doGatherValidations(MVCModel::enumValidationLevels, std::list<VTLProperty*>*) {}
