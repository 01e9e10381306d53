/*
 * Keeps a database sequence as a model object: its defaults, its XML form and its validation.
 * Loading has two stages: doLoad reads the fields and buffers the stored links, and doPostLoad
 * turns the buffer into links once other objects exist. Before saving, doPreSave makes sure the
 * object has an id. Validation uses one table for declaring the rules and for looking them up, but
 * words its messages with the model's own term for a sequence.
 */
#include "PMSequence.h"

#include "ExceptionHandler.h"
#include "PMDependencyRow.h"
#include "PMModel.h"
#include "PMValidationRules.h"

#include <QTreeWidgetItem>

#include <iterator>

namespace {

char const* const sourceName = "PMSequence";

// The checks in the order they report: the rule as declared, looked up
// under that name, and the suffix of the finding's text after the noun.
enum Check { NameMissing, CodeMissing, CommentMissing, DescriptionMissing, NameDuplicate, CodeDuplicate, NotUsed };

struct Rule {
    char const* name;
    char const* suffix;
};

// Indexed by Check, so the entries must stand in the order of the enum: NotUsed is 6 and has to be
// the seventh entry.
Rule const checks[] = {
    {"Sequence name missing", " name missing"},   {"Sequence code missing", " code missing"},
    {"Sequence comment missing", " comment missing"}, {"Sequence description missing", " description missing"},
    {"Sequence name duplicate", " name duplicate"}, {"Sequence code duplicate", " code duplicate"},
    {"Sequence not used", " not used"},
};

} // namespace

PMSequence::PMSequence(PMModel* model, char const* name) : MVCModel(model, name)
{
    setCreateSQLCreate(true);
    setCreateSQLDrop(false);
    setCreateSQLCreateManual(false);
    setCreateSQLDropManual(false);
    if (model)
        setHighlight(model->getHighlight());
    // The key must be the one getIcon asks for, as the pixmap is fetched from the cache by that
    // name.
    doCachePixmap(QStringLiteral("sequenceIcon"), QStringLiteral(":/Sequence16x16.png"));
}

PMSequence::~PMSequence() = default;

// ---- identity and tree ----------------------------------------------------------------

PMModel* PMSequence::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

QString PMSequence::getNoun()
{
    PMModel* model = getModel();
    QString const alias = model ? model->getAliasSequence() : QString();
    // Only a null alias falls back to "Sequence"; one that is empty but not null is used as it is,
    // and the messages then begin without a noun.
    return alias.isNull() ? QStringLiteral("Sequence") : alias;
}

void PMSequence::setName(QString const& name)
{
    MVCModel::setName(name);
    // While bLoading is set a new name does not mark the model as modified, so opening a file
    // leaves it unchanged.
    if (bLoading)
        return;
    if (PMModel* model = getModel())
        model->setModified(true);
}

QPixmap PMSequence::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("sequenceIcon"));
}

QTreeWidgetItem* PMSequence::getDependencies(QTreeWidgetItem* parent)
{
    return PMDependencyRow::getDependencyRow(this, parent, false);
}

bool PMSequence::doLoad(QTODBCConnection*, QString const& name)
{
    // The name is taken whole, without splitting off a schema.
    setName(name);
    return true;
}

// ---- XML ---------------------------------------------------------------------------------

QDomElement PMSequence::doSave(QDomDocument* doc, QDomElement* parent, bool)
{
    if (!doc)
        return QDomElement();
    QDomElement element = MVCModel::doSave(doc, parent, false);
    setLongTextAttribute(element, QStringLiteral("Description"), stringDescription);
    setLongTextAttribute(element, QStringLiteral("Annotation"), stringAnnotation);
    // The links are written as children of the element that the base class has just made, so this
    // has to follow MVCModel::doSave.
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMSequence::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // The flag covers just the base class load, during which setName may be called. It is cleared
    // right after, whatever the result, or later renames would no longer mark the model as
    // modified.
    bLoading = true;
    bool const ok = MVCModel::doLoad(element);
    bLoading = false;
    getLongTextAttribute(element, QStringLiteral("Description"), &stringDescription);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &stringAnnotation);
    // The links are only buffered here, since an object they name may not have been read yet;
    // doPostLoad makes them.
    storedLinks.doLoadChildren(*element, sourceName, __LINE__);
    return ok;
}

void PMSequence::doPreSave()
{
    // Object ids come from the model, the Qt parent.
    if (getOID() >= 1)
        return;
    // An object that already has an id returned above, so its id stays the same from one save to
    // the next.
    if (PMModel* model = qobject_cast<PMModel*>(parent()))
        setOID(model->getNextOID(true));
    else
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMSequence::doPreSave0", "pmodel");
}

void PMSequence::doPostLoad(bool)
{
    storedLinks.doResolve(this, sourceName, __LINE__);
}

// ---- validation ---------------------------------------------------------------------------

void PMSequence::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    // The names come from checks, so a rule is declared under the same text that doValidate looks
    // up. At Low all seven are off, at Medium the comment and description rules still are, and at
    // High every rule is on.
    static PMValidationRules::Default const rules[] = {
        {checks[NameMissing].name, "", "Information", "Warning"},
        {checks[CodeMissing].name, "", "Information", "Warning"},
        {checks[CommentMissing].name, "", "", "Information"},
        {checks[DescriptionMissing].name, "", "", "Information"},
        {checks[NameDuplicate].name, "", "Information", "Warning"},
        {checks[CodeDuplicate].name, "", "Information", "Warning"},
        {checks[NotUsed].name, "", "Information", "Warning"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

void PMSequence::doValidate(VTLObjectPathItem::enumValueTypes, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model) {
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMSequence::doValidate0", "pmodel");
        return;
    }
    // Rules are looked up under their declared names; the database's word for
    // sequences begins the texts only.
    QString const noun = getNoun();
    // With the alias "Generator" and the name S1, the unused rule is looked up as "Sequence not
    // used" but reported as "Generator not used (S1)".
    QString const suffix = QStringLiteral(" (") + getName() + QLatin1Char(')');
    auto severity = [model](Check check) {
        return model->getValidationPropertyValue(QLatin1String(checks[check].name));
    };
    auto report = [&](Check check, QString const& level) {
        doMessageValidate(path, level, noun + QLatin1String(checks[check].suffix) + suffix);
    };
    // The severity is fetched first and failed runs only for a rule that is on, so a check that is
    // off costs one lookup.
    auto test = [&](Check check, auto&& failed) {
        QString const level = severity(check);
        if (!level.isEmpty() && failed())
            report(check, level);
    };

    test(NameMissing, [this] { return getName().isEmpty(); });
    test(CodeMissing, [this] { return getCode().isEmpty(); });
    test(CommentMissing, [this] { return getComment().isEmpty(); });
    test(DescriptionMissing, [this] { return getDescription().isEmpty(); });

    // A level stays empty when its field is empty or its rule is off, and an empty level excludes
    // that field from the search. A missing name is thus not also reported as a duplicate.
    QString nameLevel;
    QString codeLevel;
    if (!getName().isEmpty())
        nameLevel = severity(NameDuplicate);
    if (!getCode().isEmpty())
        codeLevel = severity(CodeDuplicate);
    bool nameFound = false;
    bool codeFound = false;
    // One search over the model's children answers both questions; a null pointer marks the field
    // that is not to be compared. With both levels empty the search does not run.
    if ((!nameLevel.isEmpty() || !codeLevel.isEmpty()) &&
        model->getDuplicate(this, nameLevel.isEmpty() ? nullptr : &nameFound,
                            codeLevel.isEmpty() ? nullptr : &codeFound)) {
        if (nameFound)
            report(NameDuplicate, nameLevel);
        if (codeFound)
            report(CodeDuplicate, codeLevel);
    }

    // The used-by list is filled when links are resolved, so the answer is meaningful only after
    // the post-load pass of the objects that use this one.
    test(NotUsed, [this] { return listUsedBy.isEmpty(); });
}
