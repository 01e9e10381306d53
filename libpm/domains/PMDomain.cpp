#include "PMDomain.h"

#include "PMDataType.h"
#include "PMModel.h"
#include "PMPropDomain.h"
#include "PMValidationReporter.h"

#include <QDebug>
#include <QIcon>
#include <QTreeWidgetItem>

#include <iterator>

namespace {

char const* const sourceName = "PMDomain";

} // namespace

PMDomain::PMDomain(PMModel* model, char const* name) : MVCModel(model, name)
{
    setCreateSQLCreate(true);
    setCreateSQLDrop(false);
    setCreateSQLCreateManual(false);
    setCreateSQLDropManual(false);
    doCachePixmap(QStringLiteral("domainIcon"), QStringLiteral(":/Domain_pm_16x16.png"));
    if (model) {
        setHighlight(model->getHighlight());
        model->doDomainsChanged();
    }
}

PMDomain::~PMDomain()
{
    // Users (columns) forget the domain; the rules it uses forget their user.
    const ModelList users = listUsedBy;
    for (MVCModel* user : users)
        user->doUsesRemove(this);
    listUsedBy.clear();
    const ModelList used = listUses;
    for (MVCModel* rule : used)
        rule->doUsedByRemove(this, false);
    listUses.clear();
    if (PMModel* model = qobject_cast<PMModel*>(parent()))
        model->doDomainsChanged();
}

// ---- data type ---------------------------------------------------------------------

void PMDomain::setDataType(QString const& text)
{
    dataType = text;
    setDataTypeWithArgs();
}

void PMDomain::setDataTypeWithArgs()
{
    dataTypeWithArgs.clear();
    if (dataType.isEmpty())
        return;
    PMModel* model = getModel();
    if (!model)
        return;
    PMDataType* type = model->getDataType(dataType);
    if (!type)
        return;
    dataTypeWithArgs = PMModel::getSyntaxWithArguments(type->syntax, length, precision1, precision2, scale);
}

// ---- identity, tree and dialogs --------------------------------------------------

PMModel* PMDomain::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

void PMDomain::setName(QString const& name)
{
    MVCModel::setName(name);
    PMModel* model = getModel();
    if (model)
        model->doDomainsChanged();
    if (model && !bLoading)
        model->setModified(true);
}

QPixmap PMDomain::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("domainIcon"));
}

MVCControllerListViewItem* PMDomain::getListViewItem(MVCControllerListView*)
{
    return nullptr;
}

QWidget* PMDomain::getPropertiesWidget(QWidget* parent)
{
    return new PMPropDomain(this, parent);
}

void PMDomain::slotGoToView(VTLObjectPathList, unsigned int)
{
    slotProperties(nullptr);
}

bool PMDomain::doLoad(QTODBCConnection*, QString const&)
{
    return true;
}

// ---- XML ---------------------------------------------------------------------------

QDomElement PMDomain::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    QDomElement element = MVCModel::doSave(doc, parent, false);
    auto text = [&element](char const* attribute, QString const& value) {
        if (!value.isEmpty())
            element.setAttribute(QString::fromLatin1(attribute), value);
    };
    auto flag = [&element](char const* attribute, bool on) {
        if (on)
            element.setAttribute(QString::fromLatin1(attribute), 1);
    };
    text("DataType", getDataType());
    text("Length", getLength());
    text("Precision1", getPrecision1());
    text("Precision2", getPrecision2());
    text("Scale", getScale());
    text("Minimum", getMinimum());
    text("Maximum", getMaximum());
    text("Default", getDefault());
    text("Format", getFormat());
    text("Unit", getUnit());
    flag("Mandatory", isMandatory());
    flag("ForceUpperCase", getForceUpperCase());
    flag("ForceLowerCase", getForceLowerCase());
    flag("RestrictModify", getRestrictModify());
    QString const longTexts[][2] = {{QStringLiteral("ServerCheck"), getServerCheck()},
                                    {QStringLiteral("ClientCheck"), getClientCheck()},
                                    {QStringLiteral("Description"), getDescription()},
                                    {QStringLiteral("Annotation"), getAnnotation()}};
    for (auto const& longText : longTexts)
        setLongTextAttribute(element, longText[0], longText[1]);

    const QStringList values = getValues();
    if (!values.isEmpty()) {
        QDomElement list = doc->createElement(QStringLiteral("ValueList"));
        for (QString const& value : values) {
            QDomElement entry = doc->createElement(QStringLiteral("Value"));
            entry.setAttribute(QStringLiteral("Val"), value);
            list.appendChild(entry);
        }
        element.appendChild(list);
    }
    PMModel::doSaveUses(doc, &element, this);
    return element;
}

bool PMDomain::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bLoading = true;
    bool const ok = MVCModel::doLoad(element);
    bLoading = false;

    auto text = [element](QString const& attribute, void (PMDomain::*setter)(QString const&), PMDomain* domain) {
        QString const value = element->attribute(attribute);
        if (!value.isEmpty())
            (domain->*setter)(value);
    };
    auto flag = [element](QString const& attribute, void (PMDomain::*setter)(bool), PMDomain* domain) {
        QString const value = element->attribute(attribute);
        if (!value.isEmpty())
            (domain->*setter)(value.toInt() != 0);
    };
    // The arguments first: the data type rebuilds its text from them.
    text(QStringLiteral("Length"), &PMDomain::setLength, this);
    text(QStringLiteral("Precision1"), &PMDomain::setPrecision1, this);
    text(QStringLiteral("Precision2"), &PMDomain::setPrecision2, this);
    text(QStringLiteral("Scale"), &PMDomain::setScale, this);
    text(QStringLiteral("DataType"), &PMDomain::setDataType, this);
    text(QStringLiteral("Minimum"), &PMDomain::setMinimum, this);
    text(QStringLiteral("Maximum"), &PMDomain::setMaximum, this);
    text(QStringLiteral("Default"), &PMDomain::setDefault, this);
    text(QStringLiteral("Format"), &PMDomain::setFormat, this);
    text(QStringLiteral("Unit"), &PMDomain::setUnit, this);
    flag(QStringLiteral("Mandatory"), &PMDomain::setMandatory, this);
    flag(QStringLiteral("ForceUpperCase"), &PMDomain::setForceUpperCase, this);
    flag(QStringLiteral("ForceLowerCase"), &PMDomain::setForceLowerCase, this);
    flag(QStringLiteral("RestrictModify"), &PMDomain::setRestrictModify, this);
    getLongTextAttribute(element, QStringLiteral("ServerCheck"), &serverCheck);
    getLongTextAttribute(element, QStringLiteral("ClientCheck"), &clientCheck);
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);

    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString const tag = child.tagName();
        if (tag == QLatin1String("ValueList"))
            doLoadValueList(&child);
        else if (tag == QLatin1String("Uses"))
            PMModel::doLoadUses(&child, &listUsesPath, &listUsesClass, &listUsesName);
        else
            qDebug("[%s][%d] Unknown XML element discarded (%s)", sourceName, __LINE__, qPrintable(tag));
    }
    return ok;
}

bool PMDomain::doLoadValueList(QDomElement* element)
{
    if (!element)
        return true;
    for (QDomElement child = element->firstChildElement(QStringLiteral("Value")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Value")))
        if (child.hasAttribute(QStringLiteral("Val")))
            listValues.append(child.attribute(QStringLiteral("Val")));
    return true;
}

void PMDomain::doPostLoad(bool)
{
    PMModel::doPostLoadUses(this, &listUsesPath, &listUsesClass, &listUsesName, sourceName, __LINE__);
}

// ---- validation and dependencies -----------------------------------------------

void PMDomain::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMModel::ValidationDefault const rules[] = {
        {"Domain name missing", "Information", "Warning", "Error"},
        {"Domain code missing", "", "Information", "Warning"},
        {"Domain comment missing", "", "Information", "Warning"},
        {"Domain description missing", "", "", "Information"},
        {"Domain name duplicate", "Information", "Warning", "Error"},
        {"Domain code duplicate", "Information", "Warning", "Error"},
        {"Domain type missing", "Information", "Warning", "Error"},
        {"Domain type unknown", "Information", "Warning", "Error"},
        {"Domain not used", "", "Information", "Warning"},
    };
    PMModel::doAppendValidations(level, list, rules, int(std::size(rules)));
}

void PMDomain::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.checkIdentity(QStringLiteral("Domain"), getDescription(), model);
    QString const type = getDataType();
    reporter.check(QStringLiteral("Domain type missing"), type.isEmpty());
    if (!type.isEmpty())
        reporter.check(QStringLiteral("Domain type unknown"), !model->getDataType(type));
    reporter.check(QStringLiteral("Domain not used"), listUsedBy.isEmpty());
}

QTreeWidgetItem* PMDomain::getDependencies(QTreeWidgetItem* parent)
{
    return PMModel::getDependencyRow(this, parent, false);
}
