/*
 * Gives stored code objects their shared behaviour, with a kind record supplying the texts and
 * icon that differ. doSave writes the definition as a child element and the notes as attributes;
 * doLoad reads them back but only collects the links to used objects, which doPostLoad resolves
 * later. A flag shared by doLoad and setName keeps a rename during reading from marking the model
 * modified. getValidations builds the rule texts and doValidate reports under them, so both need
 * the same wording.
 */
#include "PMStoredCode.h"

#include "Diagnostics.h"
#include "PMDependencyRow.h"
#include "PMModel.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QByteArray>
#include <QScopedValueRollback>

#include <array>
#include <iterator>

namespace {

// Rule texts follow the kind's noun; the defaults are the same for every kind.
struct RuleDefault {
    // Starts with a space because it is joined straight to the noun: "Trigger" and " name missing"
    // give "Trigger name missing".
    char const* suffix;
    char const* low;
    char const* medium;
    char const* high;
};

constexpr RuleDefault ruleDefaults[] = {
    {" name missing", "Information", "Warning", "Error"},
    {" code missing", "", "Information", "Warning"},
    {" comment missing", "", "Information", "Warning"},
    {" description missing", "", "", "Information"},
    {" name duplicate", "Information", "Warning", "Error"},
    {" code duplicate", "Information", "Warning", "Error"},
    {" definition missing", "Information", "Warning", "Error"},
};

} // namespace

// The kind is kept by reference, not copied, so the record has to outlive the object; PMTrigger
// passes a static one.
PMStoredCode::PMStoredCode(PMStoredCodeKind const& kind, PMModel* model, char const* name)
    : MVCModel(model, name), kindOf(kind)
{
    setCreateSQLCreate(true);
    setCreateSQLDrop(false);
    setCreateSQLCreateManual(false);
    setCreateSQLDropManual(false);
    doCachePixmap(QString::fromLatin1(kind.iconName), QString::fromLatin1(kind.iconFile));
    if (model)
        setHighlight(model->getHighlight());
}

PMStoredCode::~PMStoredCode() = default;

PMModel* PMStoredCode::getModel() const
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

void PMStoredCode::setName(QString const& name)
{
    MVCModel::setName(name);
    // doLoad sets the flag around the base class's reading, so a name set during it does not count
    // as a change.
    if (bLoading)
        return;
    if (PMModel* model = getModel())
        model->setModified(true);
}

QPixmap PMStoredCode::getIcon() const
{
    return getPixmapFromCache(QString::fromLatin1(kindOf.iconName));
}

MVCControllerListViewItem* PMStoredCode::getListViewItem(MVCControllerListView* view)
{
    if (!kindOf.topLevelItem)
        return nullptr;
    return MVCModel::getListViewItem(view);
}

void PMStoredCode::slotGoToView(VTLObjectPathList, unsigned int)
{
    slotProperties(nullptr);
}

QTreeWidgetItem* PMStoredCode::getDependencies(QTreeWidgetItem* parent)
{
    return PMDependencyRow::getDependencyRow(this, parent, false);
}

// ---- XML ---------------------------------------------------------------------------

QDomElement PMStoredCode::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    if (!doc)
        return QDomElement();
    QDomElement element = MVCModel::doSave(doc, parent, false);
    // An empty definition writes no child, and doLoad then leaves the definition as it was.
    if (!definition.isEmpty()) {
        QDomElement child = doc->createElement(QStringLiteral("Definition"));
        element.appendChild(child);
        setTextSections(doc, child, definition, QStringLiteral("Text"));
    }
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMStoredCode::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    bool ok = false;
    {
        // The rollback restores the flag when the block ends, even if the reading is left by an
        // exception.
        QScopedValueRollback<bool> loading(bLoading, true);
        ok = MVCModel::doLoad(element);
    }
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("Definition")) {
            QString text;
            if (getTextSections(&child, QStringLiteral("Text"), &text))
                setDef(text);
        } else if (!storedLinks.doLoadChild(child)) {
            Diagnostics::report(Diagnostics::Severity::Debug, kindOf.source, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(child.tagName()));
        }
    }
    // Only the base class's result counts: an unknown child is reported and skipped without making
    // the load fail.
    return ok;
}

void PMStoredCode::doPostLoad(bool)
{
    storedLinks.doResolve(this, kindOf.source, __LINE__);
}

// ---- validation ----------------------------------------------------------------------

void PMStoredCode::getValidations(PMStoredCodeKind const& kind, MVCModel::enumValidationLevels level,
                                  std::list<VTLProperty*>* list)
{
    constexpr int count = int(std::size(ruleDefaults));
    // Owns the joined texts. The rules hold plain pointers into them, so the texts must stay
    // unchanged until doAppend returns, and the pointers die with this function.
    std::array<QByteArray, count> texts;
    std::array<PMValidationRules::Default, count> rules;
    for (int i = 0; i < count; ++i) {
        texts[i] = QByteArray(kind.noun) + ruleDefaults[i].suffix;
        rules[i] = {texts[i].constData(), ruleDefaults[i].low, ruleDefaults[i].medium, ruleDefaults[i].high};
    }
    PMValidationRules::doAppend(level, list, rules.data(), count);
}

void PMStoredCode::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    reporter.checkIdentity(QString::fromLatin1(kindOf.noun), description, model);
    // The kind spells this text out in full, and it has to match the one getValidations joins:
    // "Trigger" and " definition missing" give "Trigger definition missing".
    reporter.check(QString::fromLatin1(kindOf.definitionMissing), definition.isEmpty());
}
