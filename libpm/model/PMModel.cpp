/*
 * Holds the state of a physical database model (script options, feature bits, data type records,
 * tree folders) and carries it to and from XML. The data types live in one owned list: setGrammar
 * empties it, doLoadGrammar refills it, and getDataType searches it through a hash that is rebuilt
 * on demand, so code that changes the list must also reset the index flag. A full save writes the
 * diagram's objects first, then validation rules and grammar, then the non-graphical kinds one
 * after another. The pre-save and post-load passes call the matching step on the child objects,
 * with reference lines last after a load.
 */
#include "PMModel.h"

#include "Diagnostics.h"
#include "PMDataType.h"
#include "PMModelDocument.h"
#include "PMModelFactory.h"
#include "PMModelPrivate.h"

#include <QDialog>
#include <QProgressDialog>
#include <QSet>

#include <algorithm>

namespace {

char const* const sourceName = "PMModel";

// Kinds whose own pre-save and post-load the model's passes call.
bool isNonGraphical(MVCModel const* object)
{
    // The test goes by class name through the meta-object and accepts subclasses, so a database
    // module's own class derived from PMDomain also matches. PMRule is left out on purpose of the
    // passes: doPreSave adds it by a separate test, while doPostLoad skips it.
    return object->inherits("PMDomain") || object->inherits("PMProcedure") || object->inherits("PMFunction") ||
           object->inherits("PMTrigger") || object->inherits("PMSequence");
}

} // namespace

PMModel::PMModel(MVCContainer* container) : DDiagram(container), d(new Private)
{
    // A virtual call inside a constructor runs this class's version, so an override of setGrammar
    // in a database module is not reached from here. The module has to set its own features and
    // types in its own constructor or later.
    setGrammar(1);
    scriptCreateComments = false;
    scriptCreateScriptComments = true;
    // This only adds bits, which gives exactly the default set because displayFlags starts at 0.
    setDisplayFlag(PMFlags::DisplayFlagsDefault);
    createOption = PMFlags::CreateOptionsDefault;
    columnCreateOption = PMFlags::ColumnCreateOptionsDefault;
    // Picture for rich texts that show the information sign.
    doCachePixmap(QStringLiteral("VTLinformation"), QStringLiteral(":/Information16x16.png"));
    doCachePixmap(QStringLiteral("physicalModelIcon"), QStringLiteral(":/PhysicalModel16x16.png"));
}

PMModel::~PMModel()
{
    // Events that still arrive make nothing; the record stops and joins the
    // threads before any member goes (reverse/PMModelReverse.cpp).
    d->bClosing = true;
    delete d;
    d = nullptr;
    // The model owns the type records, so pointers handed out by getDataType and getDataTypes end
    // here at the latest.
    qDeleteAll(listDataTypes);
    listDataTypes.clear();
    bDataTypesIndexed = false;
    doClearValidations();
}

// ---- plain accessors ----------------------------------------------------------

void PMModel::setDatabaseName(QString const& name)
{
    databaseName = name;
}

QString PMModel::getDatabaseName()
{
    return databaseName;
}

void PMModel::setDescription(QString const& text)
{
    description = text;
}

QString PMModel::getDescription()
{
    return description;
}

void PMModel::setAnnotation(QString const& text)
{
    annotation = text;
}

QString PMModel::getAnnotation()
{
    return annotation;
}

void PMModel::setScriptCreateComments(bool on)
{
    scriptCreateComments = on;
}

bool PMModel::getScriptCreateComments()
{
    return scriptCreateComments;
}

void PMModel::setScriptCreateScriptComments(bool on)
{
    scriptCreateScriptComments = on;
}

bool PMModel::getScriptCreateScriptComments()
{
    return scriptCreateScriptComments;
}

void PMModel::setCreateOption(unsigned int options)
{
    createOption = options;
}

// Switches only the given bits and keeps the others. With createOption at 5 and bits 6, on gives 7
// (5 | 6) and off gives 1 (5 & ~6).
void PMModel::setCreateOption(bool on, unsigned int bits)
{
    if (on)
        createOption |= bits;
    else
        createOption &= ~bits;
}

// Hands out the member itself, so a caller can change the options through the reference without
// passing a setter, and the reference must not outlive the model.
unsigned int& PMModel::getCreateOption()
{
    return createOption;
}

void PMModel::setColumnCreateOption(unsigned int options)
{
    columnCreateOption = options;
}

unsigned int& PMModel::getColumnCreateOption()
{
    return columnCreateOption;
}

// Adds bits and never removes one, unlike setCreateOption with a plain value. To replace the whole
// set, clear the unwanted bits with doClearDisplayFlag as well.
void PMModel::setDisplayFlag(int bits)
{
    displayFlags |= bits;
}

void PMModel::doClearDisplayFlag(int bits)
{
    displayFlags &= ~bits;
}

int PMModel::getDisplayFlags()
{
    return displayFlags;
}

// Like its siblings below, this reads the feature bits at the time of the call, so the answer
// changes when setGrammar or setFeatures runs.
bool PMModel::getSupportsViews()
{
    return (features & PMFlags::FeatureViews) != 0;
}

bool PMModel::getSupportsProcedures()
{
    return (features & PMFlags::FeatureProcedures) != 0;
}

bool PMModel::getSupportsFunctions()
{
    return (features & PMFlags::FeatureFunctions) != 0;
}

bool PMModel::getSupportsSequences()
{
    return (features & PMFlags::FeatureSequences) != 0;
}

bool PMModel::getSupportsTriggers()
{
    return (features & PMFlags::FeatureTriggers) != 0;
}

bool PMModel::getSupportsDomains()
{
    return (features & PMFlags::FeatureDomains) != 0;
}

bool PMModel::getSupportsInheritance()
{
    return (features & PMFlags::FeatureInheritance) != 0;
}

bool PMModel::getSupportsReferences()
{
    return (features & PMFlags::FeatureReferences) != 0;
}

bool PMModel::getSupportsComments()
{
    return (features & PMFlags::FeatureComments) != 0;
}

QString PMModel::getDefaultSchema() const
{
    return QString();
}

// A null text means that the database has no word of its own; getFolderSequences then falls back
// to "Sequences".
QString PMModel::getAliasSequence()
{
    return QString();
}

// Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
// doubled too. The name a"b becomes "a""b".
QString PMModel::getQuotedIdentifier(QString const& name) const
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString PMModel::getAliasDomain()
{
    return QString();
}

// Relies on the constructor having put the picture into the cache under this same key.
QPixmap PMModel::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("physicalModelIcon"));
}

QWidget* PMModel::getPropertiesWidget(QWidget* parent)
{
    // Stand-in until the model's tabbed dialog exists.
    QDialog* dialog = new QDialog(parent);
    dialog->setWindowTitle(QStringLiteral("Physical Model (") + getName() + QLatin1Char(')'));
    return dialog;
}


// The folder pointers are only caches. Setting them to null makes the next getFolder call build a
// new folder instead of handing out one from before the clearing; a new folder member must be
// added to this list.
bool PMModel::doDataClear()
{
    DDiagram::doDataClear();
    pfolderTables = nullptr;
    pfolderViews = nullptr;
    pfolderProcedures = nullptr;
    pfolderFunctions = nullptr;
    pfolderTriggers = nullptr;
    pfolderReferences = nullptr;
    pfolderInheritances = nullptr;
    pfolderDomains = nullptr;
    pfolderRules = nullptr;
    pfolderSequences = nullptr;
    return true;
}

// ---- folders ----------------------------------------------------------------------

MVCContainer* PMModel::getFolder(MVCContainer*& folder, QString const& caption)
{
    // The pointer comes in by reference, so the new folder is stored straight into the caller's
    // member and later calls return the same one. The caption therefore counts only on the first
    // call.
    if (!folder) {
        folder = new MVCContainer(this, caption.toUtf8().constData());
        folder->setListViewItem(getListViewItem());
    }
    return folder;
}

MVCContainer* PMModel::getFolderTables()
{
    return getFolder(pfolderTables, QStringLiteral("Tables"));
}

MVCContainer* PMModel::getFolderViews()
{
    return getFolder(pfolderViews, QStringLiteral("Views"));
}

MVCContainer* PMModel::getFolderReferences()
{
    return getFolder(pfolderReferences, QStringLiteral("References"));
}

MVCContainer* PMModel::getFolderInheritances()
{
    return getFolder(pfolderInheritances, QStringLiteral("Inheritances"));
}

MVCContainer* PMModel::getFolderDomains()
{
    return getFolder(pfolderDomains, QStringLiteral("Domains"));
}

MVCContainer* PMModel::getFolderProcedures()
{
    return getFolder(pfolderProcedures, QStringLiteral("Procedures"));
}

MVCContainer* PMModel::getFolderFunctions()
{
    return getFolder(pfolderFunctions, QStringLiteral("Functions"));
}

MVCContainer* PMModel::getFolderRules()
{
    return getFolder(pfolderRules, QStringLiteral("Business Rules"));
}

MVCContainer* PMModel::getFolderSequences()
{
    // Returning early means the alias is asked for only while there is no folder; a later change
    // of the alias does not rename an existing one.
    if (pfolderSequences)
        return pfolderSequences;
    // A database's own word for sequences captions the folder, even an empty one.
    QString const alias = getAliasSequence();
    return getFolder(pfolderSequences, alias.isNull() ? QStringLiteral("Sequences") : alias);
}

MVCContainer* PMModel::getFolderTriggers()
{
    return getFolder(pfolderTriggers, QStringLiteral("Triggers"));
}

// ---- object creation ----------------------------------------------------------------

PMTrigger* PMModel::getNewTrigger()
{
    return nullptr;
}

// ---- grammar and data types -----------------------------------------------------------

void PMModel::setGrammar(int number)
{
    // Features and types are reset for any number, even the current one. A grammar other than 1
    // leaves no features at all, so a module must call setFeatures and fill the type list after
    // this call, not before it. Pointers to the old records become invalid.
    features = 0;
    qDeleteAll(listDataTypes);
    listDataTypes.clear();
    bDataTypesIndexed = false;
    grammar = number;
    if (number == 1)
        features = PMFlags::FeaturesGrammar1;
}

int PMModel::getGrammar()
{
    return grammar;
}

// Looks a type up by name without regard to case and answers null for an unknown name. The record
// stays owned by the model and is valid only until the list is next emptied.
PMDataType const* PMModel::getDataType(QString const& name)
{
    // The list is open to database modules: a changed size also rebuilds.
    if (!bDataTypesIndexed || nDataTypesIndexed != listDataTypes.size()) {
        hashDataTypes.clear();
        for (PMDataType* type : std::as_const(listDataTypes)) {
            // A record without the two-name mark is found by its first name only, even if it holds
            // more; a marked one is found by all its names. A record with no names gives 0 here
            // and is not indexed.
            qsizetype const compared = type->hasTwoNames ? type->names.size() : std::min<qsizetype>(1, type->names.size());
            for (qsizetype i = 0; i < compared; ++i) {
                QString const key = type->names.at(i).toUpper();
                // The first record to claim a name keeps it, so list order decides between
                // duplicates: a later "Integer" does not displace an earlier "INTEGER".
                if (!hashDataTypes.contains(key))
                    hashDataTypes.insert(key, type);
            }
        }
        bDataTypesIndexed = true;
        nDataTypesIndexed = listDataTypes.size();
    }
    return hashDataTypes.value(name.toUpper());
}

// The list is a copy, but its pointers lead to the model's own records, so the caller must not
// delete them.
QList<PMDataType const*> PMModel::getDataTypes()
{
    return QList<PMDataType const*>(listDataTypes.cbegin(), listDataTypes.cend());
}

// Drops everything in parentheses and the parentheses themselves, leaving the argument unchanged.
// "character(10) varying" becomes "character varying", while "decimal (5,2)" keeps the space
// before the parenthesis. Depth is not counted: the first closing parenthesis ends the skipping,
// so "a(b(c)d)e" gives "ade".
QString PMModel::parseDataType(QString& syntax)
{
    QString result;
    result.reserve(syntax.size());
    bool inside = false;
    for (QChar c : std::as_const(syntax)) {
        if (c == QLatin1Char('('))
            inside = true;
        else if (c == QLatin1Char(')'))
            inside = false;
        else if (!inside)
            result += c;
    }
    return result;
}

QStringList PMModel::getDataTypesParsed()
{
    QStringList parsed;
    QSet<QString> seen;
    for (PMDataType* type : std::as_const(listDataTypes)) {
        // A copy is needed because parseDataType takes a non-const reference.
        QString syntax = type->syntax;
        QString const bare = parseDataType(syntax);
        // Types that differ only in their arguments collapse into one entry: "varchar(10)" and
        // "varchar(20)" both give "varchar". The comparison is case-sensitive, and the first
        // occurrence sets the position.
        if (seen.contains(bare))
            continue;
        seen.insert(bare);
        parsed.append(bare);
    }
    // Added after the loop so that it stands at index 0 whatever the types are; the real types
    // start at index 1.
    parsed.prepend(QString(""));
    return parsed;
}

bool PMModel::doSaveGrammar(QDomDocument* doc, QDomElement* element)
{
    QDomElement grammarElement = doc->createElement(QStringLiteral("Grammar"));
    element->appendChild(grammarElement);
    for (PMDataType const* type : std::as_const(listDataTypes)) {
        QDomElement typeElement = doc->createElement(QStringLiteral("PMDataType"));
        // Using value instead of at keeps a record without names from reading outside the list.
        typeElement.setAttribute(QStringLiteral("Name"), type->names.value(0));
        // The last name is written, so of a record with three names only the first and third reach
        // the XML.
        if (type->hasTwoNames)
            typeElement.setAttribute(QStringLiteral("Name2"), type->names.value(type->names.size() - 1));
        typeElement.setAttribute(QStringLiteral("Syntax"), type->syntax);
        setLongTextAttribute(typeElement, QStringLiteral("Description"), type->description, true);
        grammarElement.appendChild(typeElement);
    }
    return true;
}

void PMModel::doLoadGrammar(QDomElement* element)
{
    // Loading replaces the list rather than adding to it, and this comes before the null test, so
    // a null element still leaves the model without types. The feature bits are not touched.
    qDeleteAll(listDataTypes);
    listDataTypes.clear();
    bDataTypesIndexed = false;
    if (!element)
        return;
    for (QDomNode node = element->firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement child = node.toElement();
        if (child.tagName() != QLatin1String("PMDataType")) {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML tag (%1)").arg(child.tagName()));
            continue;
        }
        PMDataType* type = new PMDataType;
        QString const name = child.attribute(QStringLiteral("Name"), QString(""));
        QString const alias = child.attribute(QStringLiteral("Name2"));
        type->names.append(name);
        // An empty Name2 counts as a missing one, so the record keeps a single name and
        // getDataType compares only that.
        if (!alias.isEmpty()) {
            type->names.append(alias);
            type->hasTwoNames = true;
        }
        type->syntax = child.attribute(QStringLiteral("Syntax"), QString(""));
        // A missing or malformed size counts as 0; a text that does not
        // match its size is taken as it stands.
        QString const text = child.attribute(QStringLiteral("Description"));
        bool ok = false;
        type->description = getDecoded(text, child.attribute(QStringLiteral("DescriptionSize")).toULong(), &ok);
        if (!ok) {
            type->description = getDecodedLeniently(text);
            doReportMalformed(&child, QStringLiteral("Description"));
        }
        listDataTypes.append(type);
        bDataTypesIndexed = false;
    }
}

// ---- validation rule tables -----------------------------------------------------------

void PMModel::doClearValidations()
{
    // The list owns its rules. The severities kept in listStoredValidations are not cleared with
    // them.
    for (VTLProperty* rule : listValidations)
        delete rule;
    listValidations.clear();
    bValidationsIndexed = false;
}

// ---- XML of the model element -----------------------------------------------------------

bool PMModel::doSave(QDomDocument* doc, QDomElement* element)
{
    DDiagram::doSave(doc, element);
    if (!element)
        return true;
    element->setAttribute(QStringLiteral("CreateFlags"), QString::number(createOption));
    QString const type = getDatabaseType();
    // Empty values are left out of the XML. Since doLoad skips an absent DatabaseName, loading
    // such an element keeps the name the model already has instead of clearing it. DatabaseType is
    // not read back by doLoad.
    if (!type.isEmpty())
        element->setAttribute(QStringLiteral("DatabaseType"), type);
    if (!databaseName.isEmpty())
        element->setAttribute(QStringLiteral("DatabaseName"), databaseName);
    setLongTextAttribute(*element, QStringLiteral("Description"), description);
    setLongTextAttribute(*element, QStringLiteral("Annotation"), annotation);
    element->setAttribute(QStringLiteral("DisplayFlags"), QString::number(displayFlags));
    return true;
}

bool PMModel::doLoad(QDomElement* element)
{
    DDiagram::doLoad(element);
    if (!element)
        return true;
    // Reads one whole-number attribute and passes it to the given setter. An absent attribute
    // leaves the member as it is, while a malformed one, such as "12abc", is reported and applied
    // as 0.
    auto number = [&](QString const& attribute, auto apply) {
        if (!element->hasAttribute(attribute))
            return;
        bool ok = false;
        // The wide type takes the full range of both unsigned and signed flags: "4294967295" would
        // overflow an int but fits here, and the cast in the CreateFlags line then keeps all 32
        // bits.
        long long value = element->attribute(attribute).toLongLong(&ok);
        if (!ok) {
            // Read as an integer: a text that is not one gives 0.
            doReportLoadWarning(getPlacedText(*element, QStringLiteral("attribute %1 of <%2> is not a number (%3), "
                                                                       "read as 0")
                                                            .arg(attribute, element->tagName(),
                                                                 element->attribute(attribute))));
            value = 0;
        }
        apply(value);
    };
    number(QStringLiteral("CreateFlags"), [this](long long value) { setCreateOption(unsigned(value)); });
    if (element->hasAttribute(QStringLiteral("DatabaseName")))
        setDatabaseName(element->attribute(QStringLiteral("DatabaseName")));
    // Assigned directly because setDisplayFlag only adds bits: a default flag that was off when
    // the model was saved would otherwise come back on.
    number(QStringLiteral("DisplayFlags"), [this](long long value) { displayFlags = int(value); });
    QString text;
    if (getLongTextAttribute(element, QStringLiteral("Description"), &text, LongTextSizeOnly))
        setDescription(text);
    if (getLongTextAttribute(element, QStringLiteral("Annotation"), &text, LongTextSizeOnly))
        setAnnotation(text);
    setLoadedFromFile(true);
    return true;
}

bool PMModel::doSaveObjects(QDomDocument* doc, QDomElement* element, bool selectedOnly)
{
    // Has a side effect: when it finds a cancel it also detaches the progress dialog. The caller
    // must act on a true answer at once, since a second call would no longer see that dialog.
    auto cancelled = [this]() {
        QProgressDialog* progress = getProgressDialog();
        if (!progress || !progress->wasCanceled())
            return false;
        setProgressDialog(nullptr);
        return true;
    };

    // The framework's pass answers false only when it was cancelled; its
    // dialog is checked here too so that a cancel there stops the whole save.
    bool const diagramDone = DDiagram::doSaveObjects(doc, element, selectedOnly);
    if (cancelled() || !diagramDone) {
        setProgressDialog(nullptr);
        return false;
    }

    // Validation rules and grammar belong to the whole model, so a save of the selection alone
    // leaves them out.
    if (!selectedOnly) {
        doSaveValidation(doc, element);
        if (!doWriteSaved(element))
            return false;
        doSaveGrammar(doc, element);
        if (!doWriteSaved(element))
            return false;
    }

    // While used objects are saved along (copying), an object that a saved
    // object has brought along already is not written a second time, and one
    // written here is not brought along again.
    static char const* const kinds[] = {"PMProcedure", "PMFunction", "PMTrigger", "PMSequence", "PMDomain", "PMRule"};
    for (char const* kind : kinds) {
        const ModelList objects = getModels(QString(), QString(), QString::fromLatin1(kind), 1);
        for (MVCModel* object : objects) {
            // An object is written when the save is a full one or the object is selected, unless
            // used objects are being saved along and this one is already among them. Writing it
            // below records it, which keeps later objects from bringing it along again.
            if ((!selectedOnly || object->selected()) && !(getSaveUsed() && getSavedUsed(object))) {
                object->doSave(doc, element, false);
                if (!selectedOnly && !doWriteSaved(element))
                    return false;
                if (getSaveUsed())
                    doAppendSaveUsed(object);
            }
            // The progress moves on for skipped objects too, so it counts objects visited rather
            // than written. Checking for a cancel here lets the save stop between two objects,
            // never in the middle of one.
            if (getProgressDialog()) {
                IncProgress();
                if (cancelled())
                    return false;
            }
        }
    }
    return true;
}

// Finds the child that an XML element stands for. Name and class must both match; among those the
// one with the same OID wins, and otherwise the first is taken. For OID 7 with candidates 3 and 9
// the answer is 3. A child with the right OID but another name is not found, and null means no
// match.
MVCModel* PMModel::getModel(QDomElement* element)
{
    if (!element)
        return nullptr;
    // A missing or malformed OID reads as 0, so the name usually decides then.
    int const oid = element->attribute(QStringLiteral("OID")).toInt();
    QString const name = element->attribute(QStringLiteral("Name"));
    QByteArray const tag = element->tagName().toLatin1();

    // Unnamed objects are not in the name index; they are rare enough to walk.
    ModelList candidates;
    if (name.isEmpty()) {
        for (QObject* child : children()) {
            MVCModel* m = qobject_cast<MVCModel*>(child);
            if (m && m->getName().isEmpty())
                candidates.append(m);
        }
    } else {
        candidates = getChildrenNamed(name);
    }
    MVCModel* byName = nullptr;
    for (MVCModel* candidate : std::as_const(candidates)) {
        // The class must equal the tag exactly; a subclass does not count here, unlike in the
        // inherits tests elsewhere.
        if (qstrcmp(candidate->metaObject()->className(), tag.constData()) != 0)
            continue;
        if (candidate->getOID() == oid)
            return candidate;
        if (!byName)
            byName = candidate;
    }
    return byName;
}

// ---- passes ----------------------------------------------------------------------------

void PMModel::doPreSave()
{
    MVCModel::doPreSave();
    const ModelList objects = getModels(QString(), QString(), QString(), 1);
    for (MVCModel* object : objects) {
        // Rules take part in this pass although doPostLoad leaves them alone. Anything else, such
        // as a tree folder, is passed over silently.
        if (object->inherits("DObject") || isNonGraphical(object) || object->inherits("PMRule"))
            object->doPreSave();
    }
}

void PMModel::doPostLoad()
{
    // After a paste only the pasted objects are post-loaded, so those already in the model do not
    // go through the step again.
    bool const pastedOnly = !getPastedObjects().isEmpty();
    ModelList objects = pastedOnly ? getPastedObjects() : getModels(QString(), QString(), QString(), 1);
    // Reference lines go last: they post-load the column pairs of the keys
    // that their tables link to them in their own post-load.
    std::stable_partition(objects.begin(), objects.end(),
                          [](MVCModel const* object) { return !object || !object->inherits("PMReference"); });
    for (MVCModel* object : std::as_const(objects)) {
        // The list may hold null entries. The partition above keeps them in its first part without
        // looking into them, and they are dropped here.
        if (!object)
            continue;
        if (object->inherits("DObject") || isNonGraphical(object))
            object->doPostLoad(pastedOnly);
        else if (object->inherits("PMRule") || object->inherits("MVCContainer"))
            continue;
        else
            Diagnostics::report(Diagnostics::Severity::Error, sourceName, __LINE__,
                                QStringLiteral("ERROR: Do not understabnd %1.")
                                    .arg(QLatin1String(object->metaObject()->className())));
    }
}

MVCModelFile* PMModel::getNewDocument()
{
    // A module without a factory gives null, so callers must test the result before using it.
    PMModelFactory* factory = PMModelDocument::getFactory(getModule());
    return factory ? factory->getNewModel(nullptr) : nullptr;
}
