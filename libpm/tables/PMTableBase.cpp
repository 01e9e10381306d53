/*
 * Holds what the kinds of table box share: finding child columns and glued lines, sizing the box
 * to its text, editing the code and saving to XML. Columns, indexes and keys are not kept in lists
 * here; each method collects them from the table's children by class name, so a child added or
 * removed counts at the next call. The box size rests on getColumnWidths, which measures with
 * whatever font the painter holds. Saving writes the table's own attributes first and then lets
 * the children write themselves below the same element.
 */
#include "PMTableBase.h"

#include "DHandle.h"
#include "DLine.h"
#include "MVCContainer.h"
#include "PMChildren.h"
#include "PMColumn.h"
#include "PMModel.h"
#include "PMPropertyValues.h"
#include "PMValidationRules.h"

#include <QFontMetrics>
#include <QPainter>

#include <iterator>

PMTableBase::PMTableBase(QPoint const& point, PMModel* model, char const* name) : DRectangle(point, model, name)
{
    if (model) {
        setHighlight(model->getHighlight());
        createOption = model->getCreateOption();
    }
}

PMTableBase::~PMTableBase() = default;

void PMTableBase::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    static PMValidationRules::Default const rules[] = {
        {"Table name missing", "Information", "Warning", "Error"},
        {"Table code missing", "", "Information", "Warning"},
        {"Table comment missing", "", "Information", "Warning"},
        {"Table description missing", "", "", "Information"},
        {"Table name duplicate", "Information", "Warning", "Error"},
        {"Table code duplicate", "Information", "Warning", "Error"},
        {"Table index missing", "", "Information", "Warning"},
        {"Table column not really a foreign key", "", "Information", "Warning"},
        {"Table primary key missing", "", "Information", "Warning"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

PMModel* PMTableBase::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

// ---- folders --------------------------------------------------------------------

MVCContainer* PMTableBase::getFolder(MVCContainer*& folder, char const* caption)
{
    // The folder is made on first request and stored through the reference into the caller's
    // member, so later calls return the same one.
    if (!folder) {
        folder = new MVCContainer(this, caption);
        folder->setListViewItem(MVCModel::getListViewItem());
    }
    return folder;
}

MVCContainer* PMTableBase::getFolderColumns()
{
    return getFolder(pfolderColumns, "Columns");
}

MVCContainer* PMTableBase::getFolderIndexs()
{
    return getFolder(pfolderIndexs, "Indexes");
}

MVCContainer* PMTableBase::getFolderKeys()
{
    return getFolder(pfolderKeys, "Keys");
}

// ---- look-ups ------------------------------------------------------------------------

PMColumn* PMTableBase::getColumn(QString const& name)
{
    // Columns are the table's own children, so its name index finds them.
    return childNamed<PMColumn>(this, "PMColumn", name);
}

QStringList PMTableBase::getColumnNames(int filter)
{
    QStringList names;
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn")) {
        // KeyAll is compared as a whole, the other kinds as bits. A column is added once however
        // many bits match: with KeyPrimary and KeyForeign combined, one that is both appears a
        // single time, and one with no key flag is left out.
        if (filter == PMFlags::KeyAll || ((filter & PMFlags::KeyPrimary) && column->getPrimaryKey()) ||
            ((filter & PMFlags::KeyUnique) && column->getUniqueKey()) ||
            ((filter & PMFlags::KeyForeign) && column->getForeignKey()))
            names.append(column->getName());
    }
    return names;
}

QList<DObject*> PMTableBase::getLinesBeginningHere(char const* className) const
{
    QList<DObject*> lines;
    for (DHandle* handle : childrenOf<DHandle>(this, "DHandle")) {
        // Place 0 is the begin of the line; handles that are not glue handles or have no partner
        // are passed over too.
        if (handle->getHandleType() != DHandle::HandleGlue || !handle->getPartner() || handle->getPartnerPlace() != 0)
            continue;
        DObject* line = handle->getPartnerLine();
        if (line && line->inherits(className))
            lines.append(line);
    }
    return lines;
}

// ---- navigation ----------------------------------------------------------------------

void PMTableBase::slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth)
{
    // A path used up at this depth means the table itself is the target: with 3 entries and nDepth
    // 3 its properties open, while nDepth 2 hands the rest to the base method.
    if (listObjectPathItems.size() <= static_cast<qsizetype>(nDepth))
        slotProperties(nullptr);
    else
        MVCModel::slotGoToView(listObjectPathItems, nDepth);
}

// ---- drawing and sizing ----------------------------------------------------------------

void PMTableBase::getColumnWidths(QPainter* painter, int* wn, int* wt, int* wk)
{
    QFontMetrics const metrics = painter->fontMetrics();
    // Starting at 1 keeps each width above zero: with no columns or keys the results are 5, 5 and
    // 5 after the margin of 4.
    int n = 1, t = 1, k = 1;
    // Hidden columns are not drawn and take no room.
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn")) {
        if (column->getHidden())
            continue;
        n = qMax(n, metrics.horizontalAdvance(column->getName()));
        t = qMax(t, metrics.horizontalAdvance(column->getDataTypeToDisplay()));
        k = qMax(k, metrics.horizontalAdvance(column->getID()));
    }
    // Keys share the name and key cells with the columns, so a long key name widens the name cell
    // for both; they add nothing to the type width.
    for (MVCModel* key : childrenOf<MVCModel>(this, "PMKey")) {
        n = qMax(n, metrics.horizontalAdvance(key->getName()));
        k = qMax(k, metrics.horizontalAdvance(QStringLiteral("pk")));
    }
    if (wn)
        *wn = n + 4;
    if (wt)
        *wt = t + 4;
    if (wk)
        *wk = k + 4;
}

void PMTableBase::drawMoreMark(QPainter* painter, QRect const& r, int lineHeight)
{
    painter->drawText(QRect(r.left(), r.bottom(), r.width(), lineHeight), Qt::AlignCenter, QStringLiteral("+"));
}

void PMTableBase::doAdjustToText(QPainter* painter)
{
    if (!painter)
        return;
    painter->setPen(getPenFont());
    // The title is measured in bold, then the normal weight is put back before any row is
    // measured. getColumnWidths below reads the painter's font, so this order decides the row
    // widths.
    getFont().setWeight(QFont::Bold);
    painter->setFont(getFont());
    int const titleW = painter->fontMetrics().horizontalAdvance(getName());
    int const tH = painter->fontMetrics().height() + 2;
    getFont().setWeight(QFont::Normal);
    painter->setFont(getFont());
    QFontMetrics const metrics = painter->fontMetrics();

    const QList<PMColumn*> columns = childrenOf<PMColumn>(this, "PMColumn");
    // Stands in as the row width when no column is visible.
    int rowW = 15;
    int rowsH = 0;
    for (PMColumn* column : columns)
        if (!column->getHidden())
            rowsH += metrics.height() + 2;
    if (rowsH > 0) {
        // The rows are as wide as the cells the drawing places them in, so
        // that a long key name does not cut the types.
        int wn = 0, wt = 0, wk = 0;
        getColumnWidths(painter, &wn, &wt, &wk);
        rowW = wn + wt + wk;
    }

    const ModelList keys = childrenOf<MVCModel>(this, "PMKey");
    int w = 0;
    int nKeys = 0;
    if (keys.isEmpty()) {
        w = qMax(rowW, 10);
    } else {
        int kn = 1;
        for (MVCModel* key : keys)
            kn = qMax(kn, metrics.horizontalAdvance(key->getName()));
        // A key row needs the letters, a gap of 8 and the longest key name: with "pk" 14 wide and
        // a name of 60 that is 82, which wins over column rows of 70.
        w = qMax(metrics.horizontalAdvance(QStringLiteral("pk")) + 8 + kn, rowW);
        nKeys = int(keys.size());
    }
    int const hN = metrics.height();

    int W = 0, H = 0;
    if (!isMinimized()) {
        // With w 82 and a title of 50, W is 88. With tH 16, three visible columns of 16 each and
        // one key of 16, H is 16 + 6 + 48 + 16 = 86.
        W = qMax(w, titleW) + 6;
        H = tH + 6 + rowsH + nKeys * (hN + 2);
    } else {
        W = titleW + 6;
        H = tH + 6;
    }
    QRect const r = boundingRect();
    DHandle* handle = getHandleResize();
    // The box is resized by a difference, not to an absolute size: if it is 100 wide and W is 88,
    // the step is -12. The start and stop calls have to enclose the step.
    handleStart(handle);
    handleStep(handle, QPoint(W - r.width(), H - r.height()));
    handleStop(handle);
}

void PMTableBase::doLoadDefaults()
{
    doLoadDefaultsFrom(QStringLiteral("/Vantorel/PM/Defaults/Table/"), QPen(QColor(QStringLiteral("#0000ff"))),
                       QBrush(QColor(QStringLiteral("#00ff00")), Qt::SolidPattern));
}

QString PMTableBase::getProperties(QDomDocument* doc)
{
    if (!doc)
        return QString();
    DRectangle::getProperties(doc);
    PMPropertyValues::doAppendEntry(doc, QStringLiteral("Code"), QStringLiteral("text"), getCode());
    return QString();
}

void PMTableBase::slotApplyProperties(QString xml)
{
    bool const applied = PMPropertyValues::doApply(xml, [this](QString const& tag, QString const& value) {
        if (tag == QLatin1String("Code"))
            setCode(value);
    });
    if (PMModel* model = applied ? getModel() : nullptr)
        model->update();
}

// ---- XML and the passes around it ------------------------------------------------------

QDomElement PMTableBase::doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly)
{
    QDomElement element = DRectangle::doSave(doc, parent, selectedOnly);
    if (!serverCheckName.isEmpty())
        element.setAttribute(QStringLiteral("ServerCheckName"), serverCheckName);
    setLongTextAttribute(element, QStringLiteral("ServerCheck"), getServerCheck());
    if (!clientCheckName.isEmpty())
        element.setAttribute(QStringLiteral("ClientCheckName"), clientCheckName);
    setLongTextAttribute(element, QStringLiteral("ClientCheck"), getClientCheck());
    setLongTextAttribute(element, QStringLiteral("Description"), getDescription());
    setLongTextAttribute(element, QStringLiteral("Annotation"), getAnnotation());

    // The selectedOnly choice stops at the table: the children are saved with false, so a selected
    // table is written with its columns, indexes and keys whether or not they are selected.
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn"))
        column->doSave(doc, &element);
    for (MVCModel* index : childrenOf<MVCModel>(this, "PMIndex"))
        index->doSave(doc, &element, false);
    PMStoredLinks::doSave(doc, &element, this);
    // Keys of both kinds of table: a reference glued to a derived table
    // gives it one too.
    for (MVCModel* key : childrenOf<MVCModel>(this, "PMKey"))
        key->doSave(doc, &element, false);
    return element;
}

void PMTableBase::doPreSave()
{
    DRectangle::doPreSave();
    // Covers the same three kinds of children that doSave writes; a new kind saved there needs its
    // pass here too.
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn"))
        column->doPreSave();
    for (MVCModel* index : childrenOf<MVCModel>(this, "PMIndex"))
        index->doPreSave();
    for (MVCModel* key : childrenOf<MVCModel>(this, "PMKey"))
        key->doPreSave();
}

