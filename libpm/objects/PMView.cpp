/*
 * Keeps a view's definition text, table names and column objects in step, and stores, checks,
 * draws and sizes the box that shows them. Text enters through setDef, which with the parse switch
 * on also rebuilds tables and columns. Columns are child objects fetched with childrenOf whenever
 * they are needed, while tables are a plain list of names. doLoad fills all three and collects the
 * links to used objects, which doPostLoad resolves afterwards. doPaint and doAdjustToText share
 * the same row layout, so a change to one usually needs the other.
 */
#include "PMView.h"

#include "DHandle.h"
#include "Diagnostics.h"
#include "PMChildren.h"
#include "PMDependencyRow.h"
#include "PMFlags.h"
#include "PMModel.h"
#include "PMPropertyValues.h"
#include "PMValidationReporter.h"
#include "PMValidationRules.h"
#include "PMViewDefinition.h"

#include <QPainter>

#include <iterator>

namespace {

char const* const sourceName = "PMView";

} // namespace

// ---- view column ----------------------------------------------------------------------

PMViewColumn::PMViewColumn(PMView* view, char const* name) : MVCModel(view, name), pview(view)
{
    // The cache name has to be the one getIcon asks for.
    doCachePixmap(QStringLiteral("columnIcon"), QStringLiteral(":/Column16x16.png"));
}

PMViewColumn::~PMViewColumn() = default;

QPixmap PMViewColumn::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("columnIcon"));
}

// ---- view ------------------------------------------------------------------------------

PMView::PMView(QPoint const& point, PMModel* model, char const* name) : DRectangle(point, model, name)
{
    setCreateSQLCreate(true);
    setCreateSQLDrop(false);
    setCreateSQLCreateManual(false);
    setCreateSQLDropManual(false);
    if (model) {
        // The switch is copied from the model's option once, at construction; a later change of
        // the option does not reach this view. Without a model it stays off.
        parse = (model->getCreateOption() & PMFlags::CreateParseViews) != 0;
        setHighlight(model->getHighlight());
    }
    doCachePixmap(QStringLiteral("viewIcon"), QStringLiteral(":/View16x16.png"));
}

PMView::~PMView() = default;

QPixmap PMView::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("viewIcon"));
}

PMModel* PMView::getModel()
{
    return qobject_cast<PMModel*>(getParent("PMModel"));
}

PMViewColumn* PMView::getNewColumn()
{
    auto* column = new PMViewColumn(this, nullptr);
    // The new column shares the view's own list item. It has no name yet, so the callers in this
    // file set one at once.
    column->setListViewItem(getListViewItem());
    return column;
}

QStringList PMView::getColumns()
{
    QStringList names;
    for (PMViewColumn* column : childrenOf<PMViewColumn>(this, "PMViewColumn"))
        names.append(column->getName());
    return names;
}

void PMView::setColumns(QStringList const& columns)
{
    // The old columns go first, or the new ones would be added beside them. A name listed twice
    // gives two column objects.
    doModelDelete(QString(), QString(), QStringLiteral("PMViewColumn"));
    for (QString const& name : columns)
        getNewColumn()->setName(name);
}

void PMView::setTables(QStringList const& list)
{
    tables = list;
}

void PMView::setDef(QString const& text)
{
    if (parse)
        setDefWithParse(text);
    else
        definition = text.trimmed();
    // Formatting comes last in both cases, so the parser sees the trimmed text and not the
    // formatted one.
    setDefFormatted();
}

void PMView::setDefWithParse(QString const& text)
{
    // Columns and tables are emptied before parsing, so a text in which the parser finds none
    // leaves the view without any.
    doModelDelete(QString(), QString(), QStringLiteral("PMViewColumn"));
    tables.clear();
    definition = text.trimmed();
    PMViewDefinition::Parsed const parsed = PMViewDefinition::parse(definition);
    for (QString const& name : parsed.columns)
        getNewColumn()->setName(name);
    tables = parsed.tables;
}

void PMView::setDefFormatted()
{
    definition = PMViewDefinition::format(definition);
}

QTreeWidgetItem* PMView::getDependencies(QTreeWidgetItem* parent)
{
    return PMDependencyRow::getDependencyRow(this, parent, false);
}

// ---- XML --------------------------------------------------------------------------------

QDomElement PMView::doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly)
{
    if (!doc)
        return QDomElement();
    QDomElement element = DRectangle::doSave(doc, parent, selectedOnly);
    if (!tables.isEmpty()) {
        QDomElement list = doc->createElement(QStringLiteral("Tables"));
        for (QString const& table : tables) {
            QDomElement entry = doc->createElement(QStringLiteral("Table"));
            entry.setAttribute(QStringLiteral("Name"), table);
            list.appendChild(entry);
        }
        element.appendChild(list);
    }
    QList<PMViewColumn*> const columns = childrenOf<PMViewColumn>(this, "PMViewColumn");
    if (!columns.isEmpty()) {
        QDomElement list = doc->createElement(QStringLiteral("Columns"));
        for (PMViewColumn* column : columns) {
            QDomElement entry = doc->createElement(QStringLiteral("Column"));
            entry.setAttribute(QStringLiteral("Name"), column->getName());
            list.appendChild(entry);
        }
        element.appendChild(list);
    }
    // The definition is written after the tables and columns, and doLoad relies on that order when
    // the parse switch is on.
    if (!definition.isEmpty()) {
        QDomElement text = doc->createElement(QStringLiteral("Definition"));
        setTextSections(doc, text, definition, QStringLiteral("Text"));
        element.appendChild(text);
    }
    setLongTextAttribute(element, QStringLiteral("Description"), description);
    setLongTextAttribute(element, QStringLiteral("Annotation"), annotation);
    PMStoredLinks::doSave(doc, &element, this);
    return element;
}

bool PMView::doLoad(QDomElement* element)
{
    if (!element)
        return false;
    // Reading goes on even when the base class fails; its result is only handed back at the end.
    bool const ok = DRectangle::doLoad(element);
    getLongTextAttribute(element, QStringLiteral("Description"), &description);
    getLongTextAttribute(element, QStringLiteral("Annotation"), &annotation);
    for (QDomElement child = element->firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QString const tag = child.tagName();
        if (tag == QLatin1String("Definition")) {
            QString text;
            // With the parse switch on, this replaces the tables and columns read so far by those
            // found in the text. As the lists come earlier in the element, nothing is doubled;
            // with the switch off they stay as read.
            if (getTextSections(&child, QStringLiteral("Text"), &text))
                setDef(text);
        } else if (tag == QLatin1String("Tables")) {
            doLoadTables(&child);
        } else if (tag == QLatin1String("Columns")) {
            // A "sink" element is passed over silently and never offered to the stored links. Any
            // other tag is reported only when the links do not take it either.
            doLoadColumns(&child);
        } else if (tag != QLatin1String("sink") && !storedLinks.doLoadChild(child)) {
            Diagnostics::report(Diagnostics::Severity::Debug, sourceName, __LINE__,
                                QStringLiteral("Unknown XML element discarded (%1)").arg(tag));
        }
    }
    return ok;
}

bool PMView::doLoadTables(QDomElement* element)
{
    if (!element)
        return false;
    // Names are added to those already held, without clearing. An entry lacking the attribute is
    // skipped, while one with an empty name is kept.
    for (QDomElement child = element->firstChildElement(QStringLiteral("Table")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Table")))
        if (child.hasAttribute(QStringLiteral("Name")))
            tables.append(child.attribute(QStringLiteral("Name")));
    return true;
}

bool PMView::doLoadColumns(QDomElement* element)
{
    if (!element)
        return false;
    // Adds a column object per named entry and removes none, so columns already present stay.
    for (QDomElement child = element->firstChildElement(QStringLiteral("Column")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Column")))
        if (child.hasAttribute(QStringLiteral("Name")))
            getNewColumn()->setName(child.attribute(QStringLiteral("Name")));
    return true;
}

void PMView::doPostLoad(bool pastedOnly)
{
    DRectangle::doPostLoad(pastedOnly);
    storedLinks.doResolve(this, sourceName, __LINE__);
}

// ---- validation -------------------------------------------------------------------------

void PMView::getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list)
{
    // Static, so the table and its texts last as long as the program.
    static PMValidationRules::Default const rules[] = {
        {"View name missing", "", "Information", "Warning"},
        {"View code missing", "", "Information", "Warning"},
        {"View comment missing", "", "", "Information"},
        {"View description missing", "", "", "Information"},
        {"View name duplicate", "", "Information", "Warning"},
        {"View code duplicate", "", "Information", "Warning"},
        {"View definition missing", "", "Information", "Warning"},
    };
    PMValidationRules::doAppend(level, list, rules, int(std::size(rules)));
}

void PMView::doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path)
{
    // Without a model the view's own checks are skipped, but the base class still validates the
    // box.
    if (PMModel* model = getModel()) {
        PMValidationReporter reporter(model, this, path);
        reporter.checkIdentity(QStringLiteral("View"), description, model);
        reporter.check(QStringLiteral("View definition missing"), definition.isEmpty());
    }
    DRectangle::doValidate(type, path);
}

// ---- drawing, sizing, defaults and property panel ----------------------------------------

namespace {

// The overflow sign: "+" in a band one line high below the box's bottom edge.
void drawMore(QPainter* painter, QRect const& box, int lineHeight)
{
    // Both corners belong to the rectangle, hence the minus one: with the bottom edge at 59 and
    // lines of 18, the band covers 59 to 76.
    painter->drawText(QRect(QPoint(box.left(), box.bottom()), QPoint(box.right(), box.bottom() + lineHeight - 1)),
                      Qt::AlignCenter, QStringLiteral("+"));
}

} // namespace

void PMView::doPaint(QPainter* painter)
{
    if (!painter)
        return;
    int const lineHeight = painter->fontMetrics().height() + 2;
    QRect const box = boundingRect();
    int const x1 = box.left();
    int const y1 = box.top();
    int const x2 = box.right();
    int const y2 = box.bottom();
    // The diagram hands over a bare painter: the box takes its own pen and
    // brush, and its outline stays inside the box, as the framework's do.
    painter->setPen(getPen());
    // In frame mode the box is not filled, so what lies beneath shows through, and drawing ends
    // after the title line.
    painter->setBrush(getPaintMode() == PaintFrame ? QBrush(Qt::NoBrush) : getBrush());
    painter->drawRoundedRect(box.adjusted(0, 0, -1, -1), 25, 25, Qt::RelativeSize);
    painter->drawLine(x1, y1 + lineHeight, x2, y1 + lineHeight);
    if (getPaintMode() == PaintFrame)
        return;

    painter->setPen(getPenFont());
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    QRect r(QPoint(x1 + 2, y1), QPoint(x2, y1 + lineHeight - 1));
    painter->drawText(r, getAlign(), getName());
    font.setWeight(QFont::Normal);
    painter->setFont(font);
    // Leaves a gap of 3 under the title line. With the top at 0 and lines of 18, the title takes 0
    // to 17 and the first column row 21 to 38.
    r.translate(0, 3);

    for (PMViewColumn* column : childrenOf<PMViewColumn>(this, "PMViewColumn")) {
        r.translate(0, lineHeight);
        // A row has to end above the bottom edge. In a box from 0 to 59 with lines of 18, rows
        // ending at 38 and 56 are drawn; the third would end at 74, so the sign replaces it and
        // the tables are not reached.
        if (r.bottom() >= y2) {
            drawMore(painter, box, lineHeight);
            return;
        }
        painter->drawText(r, Qt::AlignLeft, column->getName());
    }
    // Moves to the first free row, whose top carries the separator. The table loop therefore draws
    // before it moves, while the column loop moves before it draws.
    r.translate(0, lineHeight);
    if (r.bottom() >= y2)
        return;
    painter->setPen(getPen());
    painter->drawLine(x1, r.top(), x2, r.top());
    painter->setPen(getPenFont());
    r.translate(0, 3);
    for (QString const& table : tables) {
        if (r.bottom() >= y2) {
            drawMore(painter, box, lineHeight);
            return;
        }
        painter->drawText(r, Qt::AlignLeft, table);
        r.translate(0, lineHeight);
    }
}

void PMView::doAdjustToText(QPainter* painter)
{
    if (!painter)
        return;
    // Taken before the fonts change, with the same formula as in doPaint, so that both count rows
    // alike.
    int const lineHeight = painter->fontMetrics().height() + 2;
    painter->setPen(getPenFont());
    // The name is measured in bold because doPaint draws it bold; columns and tables are measured
    // in normal weight.
    getFont().setWeight(QFont::Bold);
    painter->setFont(getFont());
    int const titleWidth = painter->fontMetrics().horizontalAdvance(getName());
    int const boldHeight = painter->fontMetrics().height();
    getFont().setWeight(QFont::Normal);
    painter->setFont(getFont());
    QFontMetrics const metrics = painter->fontMetrics();

    QList<PMViewColumn*> const columns = childrenOf<PMViewColumn>(this, "PMViewColumn");
    int columnWidth = 1;
    for (PMViewColumn* column : columns)
        columnWidth = qMax(columnWidth, metrics.horizontalAdvance(column->getName()));
    int tableWidth = 1;
    for (QString const& table : tables)
        tableWidth = qMax(tableWidth, metrics.horizontalAdvance(table));

    int width = titleWidth + 6;
    // The 11 covers the gaps doPaint leaves. With a bold height of 16, lines of 18, two columns
    // and one table, the height is 16 + 11 + 54 = 81; a box from 0 to 80 then holds the table row,
    // which ends at 77.
    int height = boldHeight + 11;
    // A minimized box is sized for its name alone.
    if (!isMinimized()) {
        width = qMax(titleWidth, qMax(columnWidth, tableWidth)) + 6;
        height += int(columns.size() + tables.size()) * lineHeight;
    }
    QRect const r = boundingRect();
    DHandle* handle = getHandleResize();
    handleStart(handle);
    // The step is the difference to the present size, not the size itself: from 100 by 60 to 120
    // by 81 it is 20 and 21. A negative difference shrinks the box.
    handleStep(handle, QPoint(width - r.width(), height - r.height()));
    handleStop(handle);
}

void PMView::doLoadDefaults()
{
    doLoadDefaultsFrom(QStringLiteral("/Vantorel/PM/Defaults/View/"), QPen(QColor(QStringLiteral("#0000ff"))),
                       QBrush(Qt::white, Qt::SolidPattern));
}

QString PMView::getProperties(QDomDocument* doc)
{
    if (!doc)
        return QString();
    DRectangle::getProperties(doc);
    PMPropertyValues::doAppendEntry(doc, QStringLiteral("Code"), QStringLiteral("text"), getCode());
    // The entries go into doc; the returned string carries nothing.
    return QString();
}

void PMView::slotApplyProperties(QString xml)
{
    // Tags other than these two are ignored. A definition goes through setDef, so with the parse
    // switch on an edit also rebuilds tables and columns.
    bool const applied = PMPropertyValues::doApply(xml, [this](QString const& tag, QString const& value) {
        if (tag == QLatin1String("Code"))
            setCode(value);
        else if (tag == QLatin1String("Definition"))
            setDef(value);
    });
    // The model is looked up and updated only when the text was applied; a view without a model
    // keeps its new values all the same.
    if (PMModel* model = applied ? getModel() : nullptr)
        model->update();
}
