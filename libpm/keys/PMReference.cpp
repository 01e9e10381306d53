/*
 * Draws, stores and validates the line that joins a child table to a parent table. Neither table
 * is stored as a member: both are looked up from whatever the begin and end handles are glued to,
 * so regluing a handle changes the relation. Column pairs and the match, delete and update options
 * belong to the key that uses the line, but older files keep them on the line itself. Loading
 * therefore runs in steps: doLoad reads them into the line, doUpgrade moves them into the key, and
 * doPostLoad resolves the stored links and ties the key's pairs to their columns.
 */
#include "PMReference.h"

#include "DHandle.h"
#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMDependencyRow.h"
#include "PMKey.h"
#include "PMModel.h"
#include "PMRefExpression.h"
#include "PMTableBase.h"
#include "PMPropertyValues.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"

#include <QMenu>
#include <QPainter>
#include <QTreeWidgetItem>

#include <algorithm>
#include <iterator>

namespace {

char const* const sourceName = "PMReference";

// Tests one side of each pair for an exact, case-sensitive match. With a single pair customer_id
// -> id, the name "id" is found with parentSide true and not found with false. The list may hold
// PMRefExpression objects only, because the cast below is unchecked.
bool pairNames(ModelList const& pairs, QString const& name, bool parentSide)
{
    for (MVCModel* object : pairs) {
        PMRefExpression* pair = static_cast<PMRefExpression*>(object);
        if ((parentSide ? pair->getParentColumn() : pair->getChildColumn()) == name)
            return true;
    }
    return false;
}

} // namespace

// Sets up a line whose two ends can both be glued to a table. The model may be null; the line then
// keeps the highlight setting of its base class.
PMReference::PMReference(QPoint const& point, PMModel* model, char const* name) : DLine(point, model, name)
{
    setLineMode(2);
    setGlueBegin(true);
    setGlueEnd(true);
    // The arrow at the parent end; the line base starts without arrows.
    setArrowType(ArrowTriangle, EndEnd);
    // Value 3 labels the line with the key's column pairs; doPaint and the "Label" property use
    // the same numbering.
    setTextField(3);
    setCreateSQLCreate(true);
    setCreateSQLDrop(false);
    setCreateSQLCreateManual(false);
    setCreateSQLDropManual(false);
    doCachePixmap(QStringLiteral("referenceIcon"), QStringLiteral(":/Reference16x16.png"));
    if (model)
        setHighlight(model->getHighlight());
}

PMReference::~PMReference() = default;

// Registers the rules that doValidate checks. The two table rules are looked up there by the same
// text, so a changed wording has to be changed in both places.
void PMReference::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Reference name missing", "", "Information", "Warning"},
        {"Reference code missing", "", "Information", "Warning"},
        {"Reference comment missing", "", "", "Information"},
        {"Reference description missing", "", "", "Information"},
        {"Reference name duplicate", "", "Information", "Warning"},
        {"Reference code duplicate", "", "Information", "Warning"},
        {"Reference child table missing", "Information", "Warning", "Error"},
        {"Reference parent table missing", "Information", "Warning", "Error"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

QPixmap PMReference::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("referenceIcon"));
}

// The result is null while the line has no PMModel above it, so callers test it before use.
PMModel* PMReference::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

// Only the first user is examined: a key further down the list is not found, and a first user of
// another type is reported and gives null. Painting, SQL, upgrade and post-load all rely on this
// lookup.
PMKey* PMReference::getKey()
{
    if (getListUsedBy().isEmpty())
        return nullptr;
    MVCModel* first = getListUsedBy().first();
    if (PMKey* key = qobject_cast<PMKey*>(first))
        return key;
    Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                        QStringLiteral("First used by element for reference (%1) is of type %2")
                            .arg(getName(), QLatin1String(first->metaObject()->className())));
    return nullptr;
}

QString PMReference::getParentTable()
{
    PMTableBase* table = getParentTableObject();
    return table ? table->getName() : QStringLiteral("");
}

QString PMReference::getChildTable()
{
    PMTableBase* table = getChildTableObject();
    return table ? table->getName() : QStringLiteral("");
}

// The cast gives null both for a free end and for an end glued to something other than a table.
// The child lookup works the same way on the begin end.
PMTableBase* PMReference::getParentTableObject()
{
    return qobject_cast<PMTableBase*>(connector(EndEnd));
}

PMTableBase* PMReference::getChildTableObject()
{
    return qobject_cast<PMTableBase*>(connector(EndBegin));
}

// Asks the line's own pairs first and the key's second, so the answer holds before as well as
// after doUpgrade has moved the pairs.
bool PMReference::getParentColumnExists(QString const& name)
{
    if (pairNames(getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1), name, true))
        return true;
    // After the upgrade the pairs of a current reference are its key's.
    PMKey* key = getKey();
    return key && pairNames(key->getRefExpressionColumns(), name, true);
}

bool PMReference::getChildColumnExists(QString const& name)
{
    if (pairNames(getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1), name, false))
        return true;
    PMKey* key = getKey();
    return key && pairNames(key->getRefExpressionColumns(), name, false);
}

// The constructor ties the new pair to this line rather than to a key, which is how getModels
// finds it again in doSave and doUpgrade. The pair shares the line's list view item.
PMRefExpression* PMReference::getNewRefExpression()
{
    PMRefExpression* pair = new PMRefExpression(this);
    pair->setListViewItem(getListViewItem());
    return pair;
}

// Recreates each pair held by the line as a pair of the key, then deletes the old one, so a second
// run finds nothing left to move. A key is created only if there are pairs to move and none exists
// yet; it takes the line's name.
void PMReference::doUpgrade()
{
    // A copy of the list, so deleting the pairs inside the loop does not disturb the iteration.
    const ModelList legacy = getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1);
    PMKey* key = getKey();
    PMTableBase* child = getChildTableObject();
    PMTableBase* parentTable = getParentTableObject();
    if (legacy.isEmpty() && !key)
        return;
    // Without a child table there is nowhere to create or check columns, so the pairs stay on the
    // line unchanged. Past this point child is non-null whenever the loop has something to do.
    if (!legacy.isEmpty() && !child) {
        Diagnostics::report(
            Diagnostics::Severity::Debug, sourceName, __LINE__,
            QStringLiteral("PMReference: unable to get table object (reference is not attached to table)(%1)")
                .arg(getName()));
        return;
    }
    if (!legacy.isEmpty() && !key) {
        key = child->getNewKey(getName(), PMFlags::KeyForeign, this);
        if (!key)
            return;
    }
    for (MVCModel* object : legacy) {
        PMRefExpression* old = static_cast<PMRefExpression*>(object);
        PMRefExpression* pair = key->getNewRefExpression();
        pair->setChildColumn(old->getChildColumn());
        pair->setParentColumn(old->getParentColumn());
        // The post-load of the line links the key's pairs to their columns;
        // linking here as well would link them twice.
        if (!child->getColumn(old->getChildColumn())) {
            // A missing column is only reported; the pair keeps the name it was given and moves to
            // the key all the same. The parent side is handled likewise.
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unable to find child column (%1) in table (%2) for key (%3)")
                                    .arg(old->getChildColumn(), child->getName(), key->getName()));
        }
        if (parentTable) {
            if (!parentTable->getColumn(old->getParentColumn())) {
                Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                    QStringLiteral("Unable to find parent column (%1) in table (%2) for key (%3)")
                                        .arg(old->getParentColumn(), parentTable->getName(), key->getName()));
            }
        } else {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unable to find parent table for key (%1)").arg(key->getName()));
        }
        delete old;
    }
    // The columns of the moved pairs take the key's foreign flag.
    if (!legacy.isEmpty())
        key->setForeign(true);
    // Also reached with no pairs at all when a key exists, since a line can carry options without
    // pairs. The early returns above guarantee that key is not null here.
    doMoveOptions(key);
}

// Adds a row for the line and hangs the dependencies of its tables below it, parent table first. A
// null row ends the descent, so the tables are not visited.
QTreeWidgetItem* PMReference::getDependencies(QTreeWidgetItem* parent)
{
    QTreeWidgetItem* row = PMDependencyRow::getDependencyRow(this, parent, true);
    if (!row)
        return nullptr;
    if (PMTableBase* table = getParentTableObject())
        table->getDependencies(row);
    if (PMTableBase* table = getChildTableObject())
        table->getDependencies(row);
    return row;
}

// ---- layout, flip, menu ----------------------------------------------------------------

void PMReference::doSetUp(PMTableBase* ptableChild, PMTableBase* ptableParent)
{
    // With either table missing the line keeps its position and stays unglued.
    if (!ptableChild || !ptableParent) {
        auto pointer = [](void const* p) { return QStringLiteral("0x%1").arg(quintptr(p), 0, 16); };
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMReference::doSetUp0", "ptableChild && ptableParent",
                                       {pointer(ptableChild), pointer(ptableParent)});
        return;
    }
    auto centre = [](QRect const& r) { return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2); };
    QRect const child = ptableChild->boundingRect();
    QRect const parentRect = ptableParent->boundingRect();
    // moveHandleBy takes an offset, not a target, hence the subtraction of the current position.
    moveHandleBy(getHandleBegin(), centre(child) - getHandleBegin()->getPosition());
    moveHandleBy(getHandleEnd(), centre(parentRect) - getHandleEnd()->getPosition());
    // For a self reference both handles now lie on the same centre, so they are spread sideways
    // and a bend is pulled down. A box from x = 100 to 299 has w = 200 and its centre at 199; the
    // begin handle goes to 289 and the end handle to 109, both still inside the box.
    if (ptableChild == ptableParent) {
        int const w = child.right() + 1 - child.left();
        int const h = child.bottom() + 1 - child.top();
        moveHandleBy(getHandleBegin(), QPoint(int(0.45 * w), 0));
        moveHandleBy(getHandleEnd(), QPoint(-int(0.45 * w), 0));
        if (DHandle* bend = segmentAdd())
            moveHandleBy(bend, QPoint(0, int(1.5 * h)));
        moveHandleBy(getHandleText(), QPoint(0, int(0.3 * h)));
    }
    ptableChild->glue(getHandleBegin());
    ptableParent->glue(getHandleEnd());
}

// Turns the line round in place: the points are reversed first, so each handle already stands at
// the other table when the glue is exchanged. The two ends are handled independently, and a free
// end simply becomes the free end of the other side.
void PMReference::slotFlip()
{
    QPolygon reversed = getPoints();
    std::reverse(reversed.begin(), reversed.end());
    // The handles stand on the points in order: begin, bends, end.
    setPoints(reversed);
    DHandle* begin = getHandleBegin();
    DHandle* end = getHandleEnd();
    // Partners and their owners are fetched before any ungluing, because unglue needs the partner
    // handle and the later glue calls need the boxes.
    DHandle* beginGlue = begin->getPartner();
    DHandle* endGlue = end->getPartner();
    DObject* beginBox = beginGlue ? beginGlue->getOwner() : nullptr;
    DObject* endBox = endGlue ? endGlue->getOwner() : nullptr;
    if (beginBox)
        beginBox->unglue(beginGlue, begin);
    if (endBox)
        endBox->unglue(endGlue, end);
    // The box that held the begin handle receives the end handle, so the former child table is now
    // returned by getParentTableObject.
    if (beginBox)
        beginBox->glue(end);
    if (endBox)
        endBox->glue(begin);
    for (MVCModel* object : getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1)) {
        PMRefExpression* pair = static_cast<PMRefExpression*>(object);
        // Kept aside because the next call overwrites the child column. A pair a -> b becomes b ->
        // a.
        QString const child = pair->getChildColumn();
        pair->setChildColumn(pair->getParentColumn());
        pair->setParentColumn(child);
    }
}

QMenu* PMReference::getContextMenu(QPoint const& point, QWidget* parent)
{
    QMenu* menu = DLine::getContextMenu(point, parent);
    menu->addSeparator();
    QAction* flip = menu->addAction(QStringLiteral("Flip"));
    connect(flip, &QAction::triggered, this, &PMReference::slotFlip);
    return menu;
}

// ---- SQL and validation ----------------------------------------------------------------

QString PMReference::getSQLCreate(bool)
{
    PMKey* key = getKey();
    return key ? key->getSQLCreate(false) : QString();
}

QString PMReference::getSQLDrop(bool)
{
    PMKey* key = getKey();
    return key ? key->getSQLDrop(false) : QString();
}

// A true second argument to check means that the problem is present. A line outside a model skips
// these checks and gets those of the base class only.
void PMReference::doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (model) {
        PMValidationReporter reporter(model, this, path);
        reporter.checkIdentity(QStringLiteral("Reference"), description, model, true);
        reporter.check(QStringLiteral("Reference child table missing"), !getChildTableObject());
        reporter.check(QStringLiteral("Reference parent table missing"), !getParentTableObject());
    }
    DLine::doValidate(type, path);
}

// ---- drawing and property panel --------------------------------------------------------

void PMReference::doPaint(QPainter* painter)
{
    getBrush().setColor(Qt::black);
    painter->setPen(getPen());
    painter->setBrush(getBrush());
    // A local copy: clipping below changes what is painted, not the stored points under the
    // handles.
    QPolygon points = getPoints();
    int const last = int(points.size()) - 1;
    if (last < 1) {
        // Nothing to clip and no direction for an arrow.
        painter->drawPolyline(points);
    } else {
        // Each end is cut back to the border of its box, so that the arrow tip is not hidden
        // inside the table. An end is left alone if the neighbouring point lies in the box too, as
        // that segment need not cross the border. On a line of two points the second cut already
        // starts from the clipped first point.
        if (getPaintMode() != PaintFrame) {
            QPoint a, b;
            if (DObject* box = connector(EndBegin)) {
                QRect const rect = box->boundingRect();
                if (!rect.contains(points.at(1)) && intercept(rect, points.at(1), points.at(0), a, b))
                    points[0] = a;
            }
            if (DObject* box = connector(EndEnd)) {
                QRect const rect = box->boundingRect();
                if (!rect.contains(points.at(last - 1)) && intercept(rect, points.at(last - 1), points.at(last), a, b))
                    points[last] = a;
            }
        }
        painter->drawPolyline(points);
        QPoint const pn = points.at(last);
        QPoint const before = points.at(last - 1);
        drawArrow(painter, float(pn.x()), float(pn.y()), float(pn.x() - before.x() + 1),
                  float(pn.y() - before.y() + 1), 1.0f, getArrowType(EndEnd));
    }
    // In frame mode, or without a key, no label is drawn, not even the name or comment, which do
    // not come from the key.
    PMKey* key = getPaintMode() == PaintFrame ? nullptr : getKey();
    if (!key)
        return;
    int const lineHeight = QFontMetrics(painter->font()).height() + 2;
    QPointF const at(getHandleText()->getPosition());
    painter->setPen(getPenFont());
    switch (getTextField()) {
    case 1:
        painter->drawText(at, getName());
        break;
    case 2:
        painter->drawText(at, getComment());
        break;
    // One row per pair, downwards from the text handle. With a font height of 14, lineHeight is 16
    // and the third pair is drawn 32 below the first.
    case 3: {
        int k = 0;
        for (MVCModel* object : key->getRefExpressionColumns()) {
            PMRefExpression* pair = static_cast<PMRefExpression*>(object);
            painter->drawText(QPointF(at.x(), at.y() + k * lineHeight),
                              pair->getChildColumn() + QStringLiteral(" = ") + pair->getParentColumn());
            ++k;
        }
        break;
    }
    default:
        break;
    }
}

void PMReference::doLoadDefaults()
{
    doLoadDefaultsFrom(QStringLiteral("/Vantorel/PM/Defaults/Reference/"), QPen(QColor(QStringLiteral("#0000ff"))),
                       QBrush(QColor(QStringLiteral("#0000ff")), Qt::SolidPattern));
}

// The entries are added to the document passed in; the returned string is empty in every case.
QString PMReference::getProperties(QDomDocument* doc)
{
    if (!doc)
        return QString();
    DObject::getProperties(doc);
    QDomElement root = doc->documentElement();
    PMPropertyValues::doAppendEntry(doc, QStringLiteral("Code"), QStringLiteral("text"), getCode());
    QDomNodeList const defaults = doc->elementsByTagName(QStringLiteral("defaultText"));
    if (defaults.size() == 1)
        root.removeChild(defaults.at(0));
    // The position in this list is the text field value, so the order must agree with the switch
    // in doPaint and with the list in slotApplyProperties. "Description" stands for value 2, which
    // paints the comment. A value outside the list gives an empty entry.
    static char const* const labels[] = {"None", "Name", "Description", "Expression"};
    int const field = getTextField();
    QDomElement label = PMPropertyValues::doAppendEntry(
        doc, QStringLiteral("Label"), QStringLiteral("list"),
        field >= 0 && field < int(std::size(labels)) ? QString::fromLatin1(labels[field]) : QString());
    for (char const* text : labels) {
        QDomElement option = doc->createElement(QStringLiteral("option"));
        option.setAttribute(QStringLiteral("value"), QLatin1String(text));
        label.appendChild(option);
    }
    return QString();
}

// Takes back the two entries that getProperties writes. The label is matched by its full text and
// its position becomes the text field, so "Expression" sets 3; an unknown label leaves the field
// as it was.
void PMReference::slotApplyProperties(QString xml)
{
    bool const applied = PMPropertyValues::doApply(xml, [this](QString const& tag, QString const& value) {
        if (tag == QLatin1String("Code")) {
            setCode(value);
        } else if (tag == QLatin1String("Label")) {
            static QString const labels[] = {QStringLiteral("None"), QStringLiteral("Name"),
                                             QStringLiteral("Description"), QStringLiteral("Expression")};
            for (int field = 0; field < int(std::size(labels)); ++field)
                if (value == labels[field])
                    setTextField(field);
        }
    });
    if (PMModel* model = applied ? getModel() : nullptr)
        model->update();
}

// ---- XML ------------------------------------------------------------------------------

QDomElement PMReference::doSave(QDomDocument* doc, QDomElement* parent, bool onlyOnce)
{
    PMModel* model = getModel();
    // With onlyOnce set, a line the model already counts as saved yields a null element and writes
    // nothing.
    if (onlyOnce && model && model->getSavedUsed(this))
        return QDomElement();
    QDomElement element = DLine::doSave(doc, parent, onlyOnce);
    // Always stored: a missing arrow reads as the default one.
    element.setAttribute(QStringLiteral("ArrowEnd"), getArrowType(EndEnd));
    // Empty values leave no attribute behind. Once doMoveOptions has cleared the options, the
    // line's element therefore carries no Match, OnDelete or OnUpdate.
    auto text = [&](QString const& attribute, QString const& value) {
        if (!value.isEmpty())
            element.setAttribute(attribute, value);
    };
    PMTableBase* child = getChildTableObject();
    PMTableBase* parentTable = getParentTableObject();
    text(QStringLiteral("Child"), child ? child->getName().trimmed() : QString());
    text(QStringLiteral("Parent"), parentTable ? parentTable->getName().trimmed() : QString());
    text(QStringLiteral("Match"), match);
    text(QStringLiteral("OnDelete"), onDelete);
    text(QStringLiteral("OnUpdate"), onUpdate);
    // Writes only pairs still held by the line, such as those doUpgrade left in place for want of
    // a child table.
    for (MVCModel* pair : getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1))
        static_cast<PMRefExpression*>(pair)->doSave(doc, &element);
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

// A null element counts as success and leaves the line untouched. Unknown child elements are
// reported and skipped, so they do not make the load fail either.
bool PMReference::doLoad(QDomElement* element)
{
    if (!element)
        return true;
    DLine::doLoad(element);
    if (!element->hasAttribute(QStringLiteral("ArrowEnd")))
        setArrowType(ArrowTriangle, EndEnd);
    QString value;
    // Leaves the text in the shared variable value, which has to be used before the next call
    // replaces it.
    auto has = [element, &value](QString const& attribute) {
        value = element->attribute(attribute);
        return !value.isEmpty();
    };
    // The lower-case spellings are read only from an element without a "Name". The capitalised
    // ones come afterwards and win if not empty: ondelete "CASCADE" together with OnDelete
    // "RESTRICT" gives "RESTRICT".
    if (element->attribute(QStringLiteral("Name")).isEmpty()) {
        if (has(QStringLiteral("match")))
            match = value;
        if (has(QStringLiteral("ondelete")))
            onDelete = value;
        if (has(QStringLiteral("onupdate")))
            onUpdate = value;
    }
    if (has(QStringLiteral("Match")))
        match = value;
    if (has(QStringLiteral("OnDelete")))
        onDelete = value;
    if (has(QStringLiteral("OnUpdate")))
        onUpdate = value;
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString const tag = child.tagName();
        if (tag == QLatin1String("ColumnRef") || tag == QLatin1String("columnref")) {
            // The pair goes to the line, not to the key, which may not be known yet; doUpgrade
            // moves it later.
            getNewRefExpression()->doLoad(&child);
        } else if (storedLinks.doLoadChild(child)) {
            // kept for the post-load
        } else if (tag != QLatin1String("point") && tag != QLatin1String("TextHandle") &&
                   tag != QLatin1String("texthandle")) {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(tag));
        }
    }
    return true;
}

void PMReference::doPostLoad(bool pastedOnly)
{
    DLine::doPostLoad(pastedOnly);
    // Must come before getKey, since the key may become a user of the line only when the stored
    // links are resolved.
    storedLinks.doResolve(this, sourceName, __LINE__);
    PMKey* key = getKey();
    if (!key) {
        Diagnostics::report(Diagnostics::Severity::Debug,
                            QStringLiteral("PMReference %1 doesn't have atached key. Column key update won't work!")
                                .arg(getName()));
        return;
    }
    // A key that is not foreign ends the post-load here: no options are moved and its pairs are
    // not linked to columns.
    if (!key->getForeign()) {
        ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMReference::doPostLoad0", "pkey->getForeign()");
        return;
    }
    // A key found only now through the stored links takes the line's legacy
    // options, as the upgrade would have.
    doMoveOptions(key);
    for (MVCModel* pair : key->getRefExpressionColumns())
        pair->doPostLoad(pastedOnly);
}

// Options that are set replace the key's own, while empty ones leave the key's value alone. Each
// is cleared once moved, so calling this from both doUpgrade and doPostLoad cannot overwrite a
// later change in the key with the old text.
void PMReference::doMoveOptions(PMKey* key)
{
    if (!match.isEmpty()) {
        key->setMatch(match);
        match.clear();
    }
    if (!onDelete.isEmpty()) {
        key->setOnDelete(onDelete);
        onDelete.clear();
    }
    if (!onUpdate.isEmpty()) {
        key->setOnUpdate(onUpdate);
        onUpdate.clear();
    }
}
