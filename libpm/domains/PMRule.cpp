#include "PMRule.h"

#include "PMModel.h"
#include "PMPropRule.h"

#include <iterator>

namespace {

// Whether the comment can stand in a CDATA section and read back unchanged:
// no "]]>", no carriage return (parsers turn it into a line feed) and no
// character that XML cannot carry.
bool isCDATASafe(QString const& text)
{
    if (text.contains(QLatin1String("]]>")))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t const c = text.at(i).unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xfffe || c == 0xffff)
            return false;
        if (QChar::isHighSurrogate(c) && (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode())))
            return false;
        if (QChar::isLowSurrogate(c) && (i == 0 || !QChar::isHighSurrogate(text.at(i - 1).unicode())))
            return false;
    }
    return true;
}

void writeLongText(QDomElement* element, QString const& attribute, QString const& text)
{
    unsigned long size = 0;
    element->setAttribute(attribute, MVCModel::getEncoded(text, &size));
    element->setAttribute(attribute + QStringLiteral("Size"), QString::number(size));
}

// Reads an encoded text when its size attribute is present; a text that does
// not match its size is reported to the document and read as empty.
bool readLongText(MVCModel* reporter, QDomElement* element, QString const& attribute, QString* text)
{
    QString const sizeAttribute = attribute + QStringLiteral("Size");
    if (!element->hasAttribute(sizeAttribute) || !element->hasAttribute(attribute))
        return false;
    bool ok = false;
    *text = MVCModel::getDecoded(element->attribute(attribute), element->attribute(sizeAttribute).toULong(), &ok);
    if (!ok)
        reporter->doReportMalformed(element, attribute);
    return true;
}

} // namespace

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
    if (PMModel* model = getModel())
        model->setModified(true);
}

QPixmap PMRule::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("ruleIcon"));
}

QWidget* PMRule::getPropertiesWidget(QWidget* parent)
{
    return new PMPropRule(this, parent);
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
    element.setAttribute(QStringLiteral("RuleType"), static_cast<int>(ruleType));
    QString const longTexts[][2] = {{QStringLiteral("ExpressionClient"), getExpressionClient()},
                                    {QStringLiteral("ExpressionServer"), getExpressionServer()},
                                    {QStringLiteral("Description"), getDescription()},
                                    {QStringLiteral("Annotation"), getAnnotation()}};
    for (auto const& longText : longTexts)
        if (!longText[1].isEmpty())
            writeLongText(&element, longText[0], longText[1]);
    QString const comment = getComment();
    // A comment that a CDATA section would break or change goes into the
    // encoded attribute that other objects use for their comments.
    if (!comment.isEmpty() && !isCDATASafe(comment))
        writeLongText(&element, QStringLiteral("Comment"), comment);
    if (parent)
        parent->appendChild(element);
    if (!comment.isEmpty() && isCDATASafe(comment))
        element.appendChild(doc->createCDATASection(comment));
    return element;
}

bool PMRule::doLoad(QDomElement* element)
{
    if (!element)
        return true;
    QString const oid = element->attribute(QStringLiteral("OID"));
    if (!oid.isEmpty())
        setOID(oid.toInt());
    // Loading marks nothing modified: the framework's rename, not setName.
    QString const name = element->attribute(QStringLiteral("Name"));
    if (!name.isEmpty())
        MVCModel::setName(name);
    setCode(element->attribute(QStringLiteral("Code")));
    QString const type = element->attribute(QStringLiteral("RuleType"));
    if (!type.isEmpty())
        ruleType = static_cast<enumRuleTypes>(type.toInt());
    readLongText(this, element, QStringLiteral("ExpressionClient"), &expressionClient);
    readLongText(this, element, QStringLiteral("ExpressionServer"), &expressionServer);
    readLongText(this, element, QStringLiteral("Description"), &description);
    readLongText(this, element, QStringLiteral("Annotation"), &annotation);
    QString comment;
    if (readLongText(this, element, QStringLiteral("Comment"), &comment))
        setComment(comment);
    for (QDomNode child = element->firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isCDATASection())
            setComment(child.toCDATASection().data());
    return true;
}

// ---- validation ----------------------------------------------------------------------

void PMRule::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMModel::ValidationDefault const rules[] = {
        {"Rule name missing", "", "Information", "Warning"},
        {"Rule code missing", "", "Information", "Warning"},
        {"Rule comment missing", "", "", "Information"},
        {"Rule description missing", "", "", "Information"},
        {"Rule name duplicate", "", "Information", "Warning"},
        {"Rule code duplicate", "", "Information", "Warning"},
        {"Rule not used", "", "Information", "Warning"},
    };
    PMModel::doAppendValidations(level, list, rules, int(std::size(rules)));
}

void PMRule::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    QString const suffix = QStringLiteral(" (") + getName() + QStringLiteral(")");
    auto check = [&](QString const& rule, bool failed) {
        if (!failed)
            return;
        QString const severity = model->getValidationPropertyValue(rule);
        if (!severity.isEmpty())
            Q_EMIT signalMessageValidate(path, severity, rule + suffix);
    };

    check(QStringLiteral("Rule name missing"), getName().isEmpty());
    check(QStringLiteral("Rule code missing"), getCode().isEmpty());
    check(QStringLiteral("Rule comment missing"), getComment().isEmpty());
    check(QStringLiteral("Rule description missing"), getDescription().isEmpty());

    QString const nameRule = QStringLiteral("Rule name duplicate");
    QString const codeRule = QStringLiteral("Rule code duplicate");
    QString const nameSeverity = model->getValidationPropertyValue(nameRule);
    QString const codeSeverity = model->getValidationPropertyValue(codeRule);
    bool const compareName = !getName().isEmpty() && !nameSeverity.isEmpty();
    bool const compareCode = !getCode().isEmpty() && !codeSeverity.isEmpty();
    if (compareName || compareCode) {
        bool nameFound = false;
        bool codeFound = false;
        if (model->getDuplicate(this, compareName ? &nameFound : nullptr, compareCode ? &codeFound : nullptr)) {
            if (nameFound)
                Q_EMIT signalMessageValidate(path, nameSeverity, nameRule + suffix);
            if (codeFound)
                Q_EMIT signalMessageValidate(path, codeSeverity, codeRule + suffix);
        }
    }

    check(QStringLiteral("Rule not used"), listUsedBy.isEmpty());
}
