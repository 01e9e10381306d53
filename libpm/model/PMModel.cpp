#include "PMModel.h"

#include "PMDataType.h"
#include "PMModelPrivate.h"

#include <QDebug>
#include <QDialog>
#include <QIcon>
#include <QPainter>
#include <QProgressDialog>
#include <QSet>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdio>

namespace {

char const* const sourceName = "PMModel";

// Kinds whose own pre-save and post-load the model's passes call.
bool isNonGraphical(MVCModel const* object)
{
    return object->inherits("PMDomain") || object->inherits("PMProcedure") || object->inherits("PMFunction") ||
           object->inherits("PMTrigger") || object->inherits("PMSequence");
}

} // namespace

PMModel::PMModel(MVCContainer* container) : DDiagram(container), d(new Private)
{
    setGrammar(1);
    scriptCreateComments = false;
    scriptCreateScriptComments = true;
    setDisplayFlag(1);
    setDisplayFlag(2);
    setDisplayFlag(4);
    createOption = 0x38;
    columnCreateOption = 15;
    // Picture for rich texts that show the information sign.
    doCachePixmap(QStringLiteral("VTLinformation"), QStringLiteral(":/Information16x16.png"));
    doCachePixmap(QStringLiteral("physicalModelIcon"), QStringLiteral(":/PhysicalModel16x16.png"));
}

PMModel::~PMModel()
{
    // The record stops the control thread first (reverse/PMModelReverse.cpp).
    delete d;
    d = nullptr;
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

void PMModel::setCreateOption(bool on, unsigned int bits)
{
    if (on)
        createOption |= bits;
    else
        createOption &= ~bits;
}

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

bool PMModel::getSupportsViews()
{
    return supportsViews;
}

bool PMModel::getSupportsProcedures()
{
    return supportsProcedures;
}

bool PMModel::getSupportsFunctions()
{
    return supportsFunctions;
}

bool PMModel::getSupportsSequences()
{
    return supportsSequences;
}

bool PMModel::getSupportsTriggers()
{
    return supportsTriggers;
}

bool PMModel::getSupportsDomains()
{
    return supportsDomains;
}

bool PMModel::getSupportsInheritance()
{
    return supportsInheritance;
}

bool PMModel::getSupportsReferences()
{
    return supportsReferences;
}

bool PMModel::getSupportsComments()
{
    return supportsComments;
}

QString PMModel::getDefaultSchema() const
{
    return QString();
}

QString PMModel::getAliasSequence()
{
    return QString();
}

QString PMModel::getAliasDomain()
{
    return QString();
}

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

bool PMModel::cancel()
{
    // Reverse engineering is not built yet: there is nothing to cancel.
    return false;
}

// ---- folders ----------------------------------------------------------------------

MVCContainer* PMModel::getFolder(MVCContainer*& folder, QString const& caption)
{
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
    supportsSequences = false;
    supportsProcedures = false;
    supportsFunctions = false;
    supportsDomains = false;
    supportsInheritance = false;
    supportsViews = false;
    supportsReferences = false;
    supportsComments = false;
    supportsTriggers = false;
    qDeleteAll(listDataTypes);
    listDataTypes.clear();
    bDataTypesIndexed = false;
    grammar = number;
    if (number == 1) {
        supportsSequences = true;
        supportsProcedures = true;
        supportsDomains = true;
        supportsInheritance = true;
        supportsViews = true;
        supportsReferences = true;
        supportsComments = true;
    }
}

int PMModel::getGrammar()
{
    return grammar;
}

PMDataType* PMModel::getDataType(QString const& name)
{
    // The list is open to database modules: a changed size also rebuilds.
    if (!bDataTypesIndexed || nDataTypesIndexed != listDataTypes.size()) {
        hashDataTypes.clear();
        for (PMDataType* type : std::as_const(listDataTypes)) {
            qsizetype const compared = type->hasTwoNames ? type->names.size() : std::min<qsizetype>(1, type->names.size());
            for (qsizetype i = 0; i < compared; ++i) {
                QString const key = type->names.at(i).toUpper();
                if (!hashDataTypes.contains(key))
                    hashDataTypes.insert(key, type);
            }
        }
        bDataTypesIndexed = true;
        nDataTypesIndexed = listDataTypes.size();
    }
    return hashDataTypes.value(name.toUpper());
}

QList<PMDataType*> PMModel::getDataTypes()
{
    return listDataTypes;
}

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

QString PMModel::getSyntaxWithArguments(QString const& syntax, QString const& length, QString const& precision1,
                                        QString const& precision2, QString const& scale)
{
    QString result;
    QStringList values;
    bool inside = false;
    auto closeGroup = [&]() {
        if (values.size() == 1) {
            if (!values.at(0).isEmpty())
                result += QLatin1Char('(') + values.at(0) + QLatin1Char(')');
        } else if (values.size() == 2) {
            QString const& first = values.at(0);
            QString const& second = values.at(1);
            if (!second.isEmpty())
                result += QLatin1Char('(') + (first.isEmpty() ? QStringLiteral("0") : first) + QLatin1Char(',') +
                          second + QLatin1Char(')');
            else if (!first.isEmpty())
                result += QLatin1Char('(') + first + QLatin1Char(')');
        }
    };
    for (QChar const c : syntax) {
        if (c.isNull())
            break;
        if (c == QLatin1Char('(')) {
            values = QStringList{QString()};
            inside = true;
        } else if (c == QLatin1Char(')')) {
            closeGroup();
            values.clear();
            inside = false;
        } else if (!inside) {
            result += c;
        } else if (c == QLatin1Char(',')) {
            values.append(QString());
        } else if (c == QLatin1Char('n')) {
            values.last() = length;
        } else if (c == QLatin1Char('p')) {
            values.last() = precision1;
        } else if (c == QLatin1Char('q')) {
            values.last() = precision2;
        } else if (c == QLatin1Char('s')) {
            values.last() = scale;
        }
    }
    return result;
}

QStringList PMModel::getDataTypesParsed()
{
    QStringList parsed;
    QSet<QString> seen;
    for (PMDataType* type : std::as_const(listDataTypes)) {
        QString syntax = type->syntax;
        QString const bare = parseDataType(syntax);
        if (seen.contains(bare))
            continue;
        seen.insert(bare);
        parsed.append(bare);
    }
    parsed.prepend(QString(""));
    return parsed;
}

bool PMModel::doSaveGrammar(QDomDocument* doc, QDomElement* element)
{
    QDomElement grammarElement = doc->createElement(QStringLiteral("Grammar"));
    element->appendChild(grammarElement);
    for (PMDataType const* type : std::as_const(listDataTypes)) {
        QDomElement typeElement = doc->createElement(QStringLiteral("PMDataType"));
        typeElement.setAttribute(QStringLiteral("Name"), type->names.value(0));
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
            qDebug("[%s][%d] Unknown XML tag (%s)", sourceName, __LINE__, qPrintable(child.tagName()));
            continue;
        }
        PMDataType* type = new PMDataType;
        QString const name = child.attribute(QStringLiteral("Name"), QString(""));
        QString const alias = child.attribute(QStringLiteral("Name2"));
        type->names.append(name);
        if (!alias.isEmpty()) {
            type->names.append(alias);
            type->hasTwoNames = true;
        }
        type->syntax = child.attribute(QStringLiteral("Syntax"), QString(""));
        QString const text = child.attribute(QStringLiteral("Description"));
        bool sizeOk = false;
        unsigned long size = child.attribute(QStringLiteral("DescriptionSize")).toULong(&sizeOk);
        if (!sizeOk) {
            // Without a usable size the text is taken as it stands: each
            // escape ("%" and four hex digits) is one character.
            size = static_cast<unsigned long>(text.size() - 4 * text.count(QLatin1Char('%')));
        }
        bool ok = false;
        type->description = getDecoded(text, size, &ok);
        if (!ok)
            doReportMalformed(&child, QStringLiteral("Description"));
        listDataTypes.append(type);
        bDataTypesIndexed = false;
    }
}

// ---- validation rule tables -----------------------------------------------------------

void PMModel::doAppendValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list,
                                  ValidationDefault const* rules, int count)
{
    if (!list || level < ValidationLow || level > ValidationHigh)
        return;
    for (int i = 0; i < count; ++i) {
        char const* severity = level == ValidationLow      ? rules[i].low
                               : level == ValidationMedium ? rules[i].medium
                                                           : rules[i].high;
        VTLProperty* rule = new VTLProperty(VTLProperty::PropertyChoice, QString::fromUtf8(rules[i].rule));
        doInitValidationProperty(rule, QString::fromUtf8(severity));
        list->push_back(rule);
    }
}

void PMModel::doClearValidations()
{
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
    auto number = [&](QString const& attribute, auto apply) {
        if (!element->hasAttribute(attribute))
            return;
        bool ok = false;
        long long value = element->attribute(attribute).toLongLong(&ok);
        if (!ok) {
            qDebug("[%s][%d] Malformed number (%s) in attribute %s, kept the current value", sourceName, __LINE__,
                   qPrintable(element->attribute(attribute)), qPrintable(attribute));
            return;
        }
        apply(value);
    };
    number(QStringLiteral("CreateFlags"), [this](long long value) { setCreateOption(unsigned(value)); });
    if (element->hasAttribute(QStringLiteral("DatabaseName")))
        setDatabaseName(element->attribute(QStringLiteral("DatabaseName")));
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

    if (!selectedOnly) {
        doSaveValidation(doc, element);
        doSaveGrammar(doc, element);
    }

    // While used objects are saved along (copying), an object that a saved
    // object has brought along already is not written a second time, and one
    // written here is not brought along again.
    ModelList& savedAlong = getSaveUsedList();
    QSet<MVCModel*> saved(savedAlong.cbegin(), savedAlong.cend());
    auto noteSavedAlong = [&](qsizetype from) {
        for (qsizetype i = from; i < savedAlong.size(); ++i)
            saved.insert(savedAlong.at(i));
    };

    static char const* const kinds[] = {"PMProcedure", "PMFunction", "PMTrigger", "PMSequence", "PMDomain", "PMRule"};
    for (char const* kind : kinds) {
        const ModelList objects = getModels(QString(), QString(), QString::fromLatin1(kind), 1);
        for (MVCModel* object : objects) {
            if ((!selectedOnly || object->selected()) && !(getSaveUsed() && saved.contains(object))) {
                qsizetype const before = savedAlong.size();
                object->doSave(doc, element, false);
                if (getSaveUsed()) {
                    noteSavedAlong(before);
                    savedAlong.append(object);
                    saved.insert(object);
                }
            }
            if (getProgressDialog()) {
                IncProgress();
                if (cancelled())
                    return false;
            }
        }
    }
    return true;
}

MVCModel* PMModel::getModel(QDomElement* element)
{
    if (!element)
        return nullptr;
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
    if (getOID() < 1)
        if (MVCModel* owner = qobject_cast<MVCModel*>(parent()))
            setOID(owner->getNextOID(true));
    const ModelList objects = getModels(QString(), QString(), QString(), 1);
    for (MVCModel* object : objects) {
        if (object->inherits("DObject") || isNonGraphical(object) || object->inherits("PMRule"))
            object->doPreSave();
    }
}

void PMModel::doPostLoad()
{
    bool const pastedOnly = !getPastedObjects().isEmpty();
    ModelList objects = pastedOnly ? getPastedObjects() : getModels(QString(), QString(), QString(), 1);
    // Reference lines go last: they post-load the column pairs of the keys
    // that their tables link to them in their own post-load.
    std::stable_partition(objects.begin(), objects.end(),
                          [](MVCModel const* object) { return !object || !object->inherits("PMReference"); });
    for (MVCModel* object : std::as_const(objects)) {
        if (!object)
            continue;
        if (object->inherits("DObject") || isNonGraphical(object))
            object->doPostLoad(pastedOnly);
        else if (object->inherits("PMRule") || object->inherits("MVCContainer"))
            continue;
        else
            std::fprintf(stdout, "[%s][%d] ERROR: Do not understabnd %s.\n", sourceName, __LINE__,
                         object->metaObject()->className());
    }
    std::fflush(stdout);
}

// ---- "Uses" children ---------------------------------------------------------------------

void PMModel::doSaveUses(QDomDocument* doc, QDomElement* element, MVCModel* object, char const* alsoCarried)
{
    if (!doc || !element || !object)
        return;
    PMModel* model = qobject_cast<PMModel*>(object->getParent("PMModel"));
    for (MVCModel* used : object->getListUses()) {
        QDomElement uses = doc->createElement(QStringLiteral("Uses"));
        uses.setAttribute(QStringLiteral("Path"), used->getPathString(model));
        uses.setAttribute(QStringLiteral("Class"), used->getClassName());
        uses.setAttribute(QStringLiteral("Name"), used->getName());
        element->appendChild(uses);

        bool const carried = used->inherits("PMRule") || (alsoCarried && used->inherits(alsoCarried));
        if (model && model->getSaveUsed() && carried && !model->getSaveUsedList().contains(used)) {
            model->getSaveUsedList().append(used);
            used->doSave(doc, &model->getSaveUsedElement(), false);
        }
    }
}

void PMModel::doLoadUsesChildren(QDomElement* element, QStringList* paths, QStringList* classes,
                                 QStringList* names, char const* source)
{
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("Uses"))
            doLoadUses(&child, paths, classes, names);
        else
            qDebug("[%s][%d] Unknown XML element discarded (%s)", source, __LINE__, qPrintable(child.tagName()));
    }
}

void PMModel::doLoadUses(QDomElement* uses, QStringList* paths, QStringList* classes, QStringList* names)
{
    if (!uses)
        return;
    if (paths)
        paths->append(uses->attribute(QStringLiteral("Path"), QStringLiteral("0")));
    if (classes)
        classes->append(uses->attribute(QStringLiteral("Class")));
    if (names)
        names->append(uses->attribute(QStringLiteral("Name")));
}

VTLObjectPathList PMModel::getObjectPath(QString const& path)
{
    VTLObjectPathList items;
    const QStringList parts = path.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString const& part : parts)
        items.append(VTLObjectPathItem(VTLObjectPathItem::TypeOID, part.trimmed().toInt()));
    return items;
}

void PMModel::doPostLoadUses(MVCModel* object, QStringList* paths, QStringList* classes, QStringList* names,
                             char const* sourceFile, int line)
{
    if (!object || !paths)
        return;
    PMModel* model = qobject_cast<PMModel*>(object->getParent("PMModel"));
    for (QString const& path : std::as_const(*paths)) {
        MVCModel* used = model ? model->getModel(getObjectPath(path), 0) : nullptr;
        if (!used) {
            std::fprintf(stdout, "[%s][%d] ERROR: Could not find Used object.\n", sourceFile, line);
            continue;
        }
        object->doUsesAdd(used);
        used->doUsedByAdd(object);
    }
    std::fflush(stdout);
    paths->clear();
    if (classes)
        classes->clear();
    if (names)
        names->clear();
}

QTreeWidgetItem* PMModel::getDependencyRow(MVCModel* object, QTreeWidgetItem* parent, bool guard)
{
    QString const address = QString::asprintf("%ld", reinterpret_cast<long>(object));
    if (guard)
        for (QTreeWidgetItem* item = parent; item; item = item->parent())
            if (item->text(2) == address)
                return nullptr;
    QTreeWidgetItem* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    row->setText(0, object->getName());
    row->setText(1, object->getClassName());
    row->setText(2, address);
    row->setText(3, QString::number(object->getOID()));
    for (int column = 4; column < 8; ++column)
        row->setText(column, QString());
    row->setIcon(0, QIcon(object->getIcon()));
    return row;
}
