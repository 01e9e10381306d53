/*
 * Implements the table's work on its keys, indexes, columns and reference lines: creating and
 * finding them, drawing the box, loading, dependencies and validation. Loading has two stages:
 * doLoad builds the children from XML and sets stored links aside, and doPostLoad resolves those
 * links and then finishes columns and indexes before keys. Where a key is linked here, doUsesAdd
 * on the key is paired with doUsedByAdd on the other object, so both ends know the link. Children
 * are looked up by class name at each use; no list of them is kept between calls.
 */
#include "PMTableBase.h"

#include "DHandle.h"
#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMChildren.h"
#include "PMColumn.h"
#include "PMDependencyRow.h"
#include "PMDomain.h"
#include "PMIndex.h"
#include "PMKey.h"
#include "PMModel.h"
#include "PMReference.h"
#include "PMValidationReporter.h"

#include <QPainter>
#include <QSet>
#include <QTreeWidgetItem>

// The table's operations that reach its keys, indexes and reference lines;
// they live above the tables so that tables/ does not include keys/.

namespace {

char const* const sourceName = "PMTableBase";

} // namespace

// ---- keys and indexes ------------------------------------------------------------

PMKey* PMTableBase::getNewKey()
{
    // The table is passed as the key's parent, and the key takes the list view item of the keys
    // folder, so that folder must exist before a key is made.
    PMKey* key = new PMKey(this);
    key->setListViewItem(getFolderKeys()->getListViewItem());
    return key;
}

// Builds on getNewKey() and then sets one kind. The type must be a single KeyKind: a combination
// such as KeyPrimary | KeyUnique (3) reaches the default case and gives a named key with no kind
// set.
PMKey* PMTableBase::getNewKey(QString const& name, int type, PMReference* preference)
{
    PMKey* key = getNewKey();
    key->setName(name);
    switch (type) {
    case PMFlags::KeyPrimary:
        key->setPrimary(true);
        break;
    case PMFlags::KeyUnique:
        key->setUnique(true);
        break;
    case PMFlags::KeyForeign:
        key->setForeign(true);
        // Without a reference the assertion is reported, but the caller still gets the key, marked
        // foreign and linked to nothing.
        if (!preference) {
            ExceptionHandler::AssertFailed(sourceName, __LINE__, "PMTableBase::getNewKey0", "preference != 0");
            break;
        }
        // Both directions are recorded; with only one of them the key and the reference would
        // disagree about the link.
        key->doUsesAdd(preference);
        preference->doUsedByAdd(key);
        break;
    default:
        break;
    }
    return key;
}

PMIndex* PMTableBase::getIndex(QString const& name)
{
    return childNamed<PMIndex>(this, "PMIndex", name);
}

PMKey* PMTableBase::getKey(int type)
{
    // Only single kinds are accepted, so KeyAll (0) and combined bits such as 3 answer null.
    if (type != PMFlags::KeyPrimary && type != PMFlags::KeyUnique && type != PMFlags::KeyForeign)
        return nullptr;
    // The first match in child order wins; a table with several unique or foreign keys needs
    // another way to reach the later ones.
    for (PMKey* key : childrenOf<PMKey>(this, "PMKey")) {
        if ((type == PMFlags::KeyPrimary && key->getPrimary()) || (type == PMFlags::KeyUnique && key->getUnique()) ||
            (type == PMFlags::KeyForeign && key->getForeign()))
            return key;
    }
    return nullptr;
}

MVCModel* PMTableBase::getProxyUses(DObject const* line)
{
    // Finds or creates: a key with the line's name is returned whatever its kind, and only when
    // there is none is a new foreign key made. A lookup can therefore change the table. A null
    // line is treated as one with an empty name.
    QString const name = line ? line->getName() : QString();
    if (PMKey* key = childNamed<PMKey>(this, "PMKey", name))
        return key;
    PMKey* key = getNewKey();
    key->setName(name);
    key->setForeign(true);
    return key;
}

// ---- drawing ---------------------------------------------------------------------------

void PMTableBase::doPaint(QPainter* painter)
{
    // The object's own pen, brush and font are what the box is drawn with.
    painter->setPen(getPen());
    // Frame mode leaves the inside unfilled and returns after the outline and the title line,
    // before anything is measured or written.
    painter->setBrush(getPaintMode() == PaintFrame ? QBrush(Qt::NoBrush) : getBrush());
    painter->setFont(getFont());

    int const h = painter->fontMetrics().height();
    int const lh = h + 2;
    QRect const r = boundingRect();
    int const L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    QFont font = painter->font();

    // QPainter strokes a QRect one pixel wider and higher than it is.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->drawLine(L, T + lh, R, T + lh);
    if (getPaintMode() == PaintFrame)
        return;

    int wn = 0, wt = 0, wk = 0;
    // The wanted widths are taken while the painter still has the object's own font, before the
    // title switches it to bold.
    getColumnWidths(painter, &wn, &wt, &wk);

    font.setWeight(QFont::Bold);
    painter->setPen(getPenFont());
    painter->setFont(font);
    painter->drawText(QRect(L + 2, T, R - L - 1, lh), getAlign(), getName());
    font.setWeight(QFont::Normal);
    painter->setFont(font);

    // The right-hand column keeps its full width, and name and type share what is left, the name
    // first. With L = 0, R = 100, wk = 20, wn = 50 and wt = 40, keyLeft is 80, the name gets 50 of
    // the 78 available, typeLeft is 51 and the type is cut to 29. The lower bound of 0 keeps a
    // very narrow box from giving negative widths.
    int const keyLeft = R - wk;
    int const nameLeft = L + 2;
    int const d = keyLeft - nameLeft;
    int const nameWidth = d >= wn ? wn : (d > 0 ? d : 0);
    int const typeLeft = nameLeft + nameWidth - 1;
    int const e = keyLeft - typeLeft;
    int const typeWidth = e >= wt ? wt : (e > 0 ? e : 0);
    int top = T + 3;
    // Tells whether the row starting at top ends above the bottom edge. With T = 0, lh = 16 and B
    // = 60, rows start at 19 and 35; the next, at 51, would need B above 66 and is refused.
    // Columns and keys advance the same top, so they share this space.
    auto fits = [&]() { return B > top + lh - 1; };

    bool missing = false;
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn")) {
        // A hidden column takes no row, but it is remembered so that the box still gets the mark
        // for more content at the end.
        if (column->getHidden()) {
            missing = true;
            continue;
        }
        font.setUnderline(column->getPrimaryKey() || column->getUniqueKey());
        painter->setFont(font);
        top += lh;
        if (!fits()) {
            drawMoreMark(painter, r, lh);
            break;
        }
        painter->drawText(QRect(nameLeft, top, nameWidth, lh), Qt::AlignLeft, column->getName());
        painter->drawText(QRect(typeLeft, top, typeWidth, lh), Qt::AlignLeft, column->getDataTypeToDisplay());
        painter->drawText(QRect(keyLeft, top, wk, lh), Qt::AlignRight, column->getID());
    }

    bool first = true;
    for (PMKey* key : childrenOf<PMKey>(this, "PMKey")) {
        painter->setFont(font);
        top += lh;
        if (!fits()) {
            drawMoreMark(painter, r, lh);
            break;
        }
        // The line between columns and keys is drawn only once a first key is known to fit. It
        // uses the box pen, so the text pen has to be restored for the labels.
        if (first) {
            painter->setPen(getPen());
            painter->drawLine(L, top, R, top);
            painter->setPen(getPenFont());
            first = false;
        }
        // Primary is tested before unique, so a key with both flags shows "pk".
        QString const label = key->getPrimary()  ? QStringLiteral("pk")
                              : key->getUnique() ? QStringLiteral("uk")
                                                 : QStringLiteral("ak");
        painter->drawText(QRect(nameLeft, top, nameWidth, lh), Qt::AlignLeft, key->getName());
        painter->drawText(QRect(keyLeft, top, wk, lh), Qt::AlignRight, label);
    }

    if (missing)
        drawMoreMark(painter, r, lh);
}

// ---- XML and the passes around it ------------------------------------------------------

bool PMTableBase::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // Only the base class decides the result; the outcome of loading a child is not passed on.
    bool const result = DRectangle::doLoad(element);
    serverCheckName = element->attribute(QStringLiteral("ServerCheckName"));
    getLongTextAttribute(element, QStringLiteral("ServerCheck"), &serverCheck);
    clientCheckName = element->attribute(QStringLiteral("ClientCheckName"));
    getLongTextAttribute(element, QStringLiteral("ClientCheck"), &clientCheck);
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);

    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString const tag = child.tagName();
        // Stored links get the first look at each child element, and the tag tests see only what
        // they do not claim. A null from a column or index factory costs that one element and a
        // warning, and loading goes on.
        if (storedLinks.doLoadChild(child)) {
            // kept for the post-load
        } else if (tag == QLatin1String("PMColumn")) {
            if (PMColumn* column = getNewColumn())
                column->doLoad(&child);
            else
                Diagnostics::report(Diagnostics::Severity::Warning, sourceName, __LINE__,
                                    QStringLiteral("No column factory: element discarded (%1)").arg(getName()));
        } else if (tag == QLatin1String("PMIndex")) {
            if (PMIndex* index = getNewIndex())
                index->doLoad(&child);
            else
                Diagnostics::report(Diagnostics::Severity::Warning, sourceName, __LINE__,
                                    QStringLiteral("No index factory: element discarded (%1)").arg(getName()));
        }
    }
    // Keys are read in a second pass, so that the table's columns and indexes exist before any key
    // loads, wherever the PMKey elements stand in the file.
    for (QDomElement child = element->firstChildElement(QStringLiteral("PMKey")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("PMKey")))
        getNewKey()->doLoad(&child);
    return result;
}

void PMTableBase::doPostLoad(bool pastedOnly)
{
    // The base class goes first, then the table's stored links, then the children.
    DRectangle::doPostLoad(pastedOnly);
    // A reference line is linked through the table's keys, not here.
    storedLinks.doResolve(this, sourceName, __LINE__, [](MVCModel* used) {
        bool const line = qobject_cast<PMReference*>(used) != nullptr;
        if (line)
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral(": skip reference Used object %1.").arg(used->getName()));
        return line;
    });

    // Columns and indexes finish before any key does, since keys come last in this method and are
    // matched to indexes below.
    const ModelList objects = getModels(QString(), QString(), QString(), -1);
    for (MVCModel* object : objects) {
        if (PMColumn* column = qobject_cast<PMColumn*>(object))
            column->doPostLoad(pastedOnly);
        else if (PMIndex* index = qobject_cast<PMIndex*>(object))
            index->doPostLoad(pastedOnly);
    }

    const QList<PMKey*> keys = childrenOf<PMKey>(this, "PMKey");
    for (PMKey* key : keys)
        key->doPostLoad(pastedOnly);
    // A key that still has no index after its own post-load is tied to the index of the same name,
    // for example key "PK_A" to index "PK_A". This needs its own loop after all keys have
    // finished. Unnamed keys are left out, so an empty name cannot make a match.
    for (PMKey* key : keys) {
        if (key->getIndex())
            continue;
        if (PMIndex* index = key->getName().isEmpty() ? nullptr : getIndex(key->getName())) {
            key->doUsesAdd(index);
            index->doUsedByAdd(key);
        }
    }
}

// ---- dependencies ----------------------------------------------------------------------

QTreeWidgetItem* PMTableBase::getDependencies(QTreeWidgetItem* parent)
{
    // The guard answers null when this table already stands among the ancestor rows, which is what
    // ends the recursion. If A refers to B and B back to A, the tree shows A, then B below it, and
    // stops there. A table reached along two separate branches still appears in both.
    QTreeWidgetItem* row = PMDependencyRow::getDependencyRow(this, parent, true);
    if (!row)
        return nullptr;

    // Follows the references that begin at this table to their parent tables, each of which adds
    // its own subtree below this row.
    for (DObject* line : getLinesBeginningHere("PMReference"))
        if (PMTableBase* parentTable = static_cast<PMReference*>(line)->getParentTableObject())
            parentTable->getDependencies(row);

    // Several columns may use one domain; the set of names lets it appear once under this table.
    QSet<QString> domainNames;
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn")) {
        PMDomain* domain = column->getDomain();
        if (!domain || domainNames.contains(domain->getName()))
            continue;
        domainNames.insert(domain->getName());
        domain->getDependencies(row);
    }
    return row;
}

// ---- validation ---------------------------------------------------------------------------

void PMTableBase::doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path)
{
    PMModel* model = getModel();
    if (!model)
        return;
    PMValidationReporter reporter(model, this, path);
    // The reporter is built with the path as it stands here, before column items are appended to
    // the local copy.
    reporter.checkIdentity(QStringLiteral("Table"), getDescription(), model);
    reporter.check(QStringLiteral("Table index missing"),
                   getModels(QString(), QString(), QStringLiteral("PMIndex"), -1).isEmpty() &&
                       getColumnNames(PMFlags::KeyPrimary).isEmpty(),
                   false);

    const QList<PMColumn*> columns = childrenOf<PMColumn>(this, "PMColumn");
    // When this check answers true the method ends, so the column checks, the primary key check
    // and the base class validation are all skipped.
    if (reporter.check(QStringLiteral("Table column missing"), columns.isEmpty(), false))
        return;

    // The glued handles are collected only when the first foreign key column needs them. The flag
    // is separate from the list because an empty list is also a valid result and must not cause
    // another scan.
    QList<DHandle*> glueHandles;
    bool handlesRead = false;
    bool hasPrimaryKey = false;
    for (PMColumn* column : columns) {
        // The primary key test comes first, so a column that is both primary and foreign is not
        // checked against the references.
        if (column->getPrimaryKey()) {
            hasPrimaryKey = true;
        } else if (column->getForeignKey()) {
            if (!handlesRead) {
                for (DHandle* handle : childrenOf<DHandle>(this, "DHandle"))
                    if (handle->getHandleType() == DHandle::HandleGlue && handle->getPartner() &&
                        qobject_cast<PMReference*>(handle->getPartnerLine()))
                        glueHandles.append(handle);
                handlesRead = true;
            }
            bool confirmed = false;
            // One reference that knows the column is enough. The handle's place tells which end of
            // the line touches this table: 1 compares with the parent columns, 0 with the child
            // columns. The cast relies on the filter above, which kept only handles whose partner
            // line is a PMReference.
            for (DHandle* handle : std::as_const(glueHandles)) {
                PMReference* reference = static_cast<PMReference*>(handle->getPartnerLine());
                int const place = handle->getPartnerPlace();
                if (place == 1)
                    confirmed = reference->getParentColumnExists(column->getName());
                else if (place == 0)
                    confirmed = reference->getChildColumnExists(column->getName());
                if (confirmed)
                    break;
            }
            reporter.check(QStringLiteral("Table column not really a foreign key"), !confirmed, false);
        }
        // The column's item is on the path only during its own validation; without the removal,
        // later columns and the base class would get a path that still runs through it.
        path.append(VTLObjectPathItem(VTLObjectPathItem::TypeObject, column, column->getClassName(),
                                      column->getName(), -1));
        column->doValidate(type, path);
        path.removeLast();
    }

    reporter.check(QStringLiteral("Table primary key missing"), !hasPrimaryKey, false);
    DRectangle::doValidate(type, path);
}
