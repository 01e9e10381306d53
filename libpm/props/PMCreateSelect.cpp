/*
 * Shows a grid of objects with a DROP and a CREATE tick each and writes the ticks back on apply.
 * The constructor fills the rows from the objects' current flags; after that the ticks live only
 * in the cells. A press on a tick of a selected row flips it and emits valueChanged(), and
 * slotValueChanged() copies the new state to the other selected rows. The tool bar actions and the
 * check slots go through doSetColumn() too, and slotApply() alone changes the objects.
 */
#include "PMCreateSelect.h"

#include "Diagnostics.h"

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QToolBar>

namespace {

// These are column positions in the table, so they must match the order of the header labels and
// the column count of 3 given in the constructor.
enum { ColumnDrop = 0, ColumnCreate = 1, ColumnObject = 2 };

// The kinds a script drops and creates, tested in this order.
char const* const acceptedClasses[] = {"PMDomain",    "PMReference", "PMTableBase", "PMSequence",
                                       "PMProcedure", "PMFunction",  "PMTrigger",   "PMView"};

bool isAccepted(MVCModel const* object)
{
    for (char const* className : acceptedClasses) {
        // inherits() also accepts subclasses, so naming a base class such as PMTableBase covers
        // the classes derived from it.
        if (object->inherits(className))
            return true;
    }
    return false;
}

} // namespace

// ---- PMCreateSelectItem ----------------------------------------------------------

PMCreateSelectItem::PMCreateSelectItem(QTableWidget*, MVCModel* object, bool state)
    : QTableWidgetItem(QString()), pmodel(object)
{
    // Qt::ItemIsUserCheckable is left out so that Qt draws the tick but does not toggle it on a
    // click, which would undo the flip made in mousePressEvent().
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setChecked(state);
}

bool PMCreateSelectItem::isChecked() const
{
    return checkState() == Qt::Checked;
}

void PMCreateSelectItem::setChecked(bool on)
{
    setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// ---- PMCreateSelectTable ---------------------------------------------------------

PMCreateSelectTable::PMCreateSelectTable(int numRows, int numCols, QWidget* parent, char const* name)
    : QTableWidget(numRows, numCols, parent)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
}

PMCreateSelectItem* PMCreateSelectTable::getCheckItem(int row, int col) const
{
    // Null for an empty cell and for the plain item in the name column; callers use this to skip
    // rows that were never filled.
    return dynamic_cast<PMCreateSelectItem*>(item(row, col));
}

bool PMCreateSelectTable::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void PMCreateSelectTable::mousePressEvent(QMouseEvent* event)
{
    QModelIndex const index = indexAt(event->position().toPoint());
    int const row = index.row();
    int const col = index.column();
    // Only a row that is already selected has its ticks flipped, so the first press on a row just
    // selects it.
    if (index.isValid() && (col == ColumnDrop || col == ColumnCreate) && isRowSelected(row)) {
        if (PMCreateSelectItem* cell = getCheckItem(row, col)) {
            cell->setChecked(!cell->isChecked());
            Q_EMIT valueChanged(row, col);
            // The base class is not called here: in MultiSelection mode a click on a selected row
            // would deselect it.
            event->accept();
            return;
        }
    }
    QTableWidget::mousePressEvent(event);
}

// ---- PMCreateSelect --------------------------------------------------------------

PMCreateSelect::PMCreateSelect(QWidget* parent, ModelList objects)
    : QMainWindow(parent), ptable(new PMCreateSelectTable(int(objects.size()), 3, this, nullptr))
{
    ptable->setSelectionMode(QAbstractItemView::MultiSelection);
    ptable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ptable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are addressed by index while they are filled, and sorting would move them in between.
    ptable->setSortingEnabled(false);
    ptable->verticalHeader()->hide();
    ptable->setHorizontalHeaderLabels({QStringLiteral("DROP"), QStringLiteral("CREATE"), QStringLiteral("Object")});

    QToolBar* tools = new QToolBar(this);
    struct Button {
        char const* icon;
        char const* text;
        char const* name;
        void (PMCreateSelect::*slot)();
    };
    Button const buttons[] = {
        {":/CheckAll16x16.png", "select drop all", "select all", &PMCreateSelect::doSelectDropAll},
        {":/CheckNone16x16.png", "select drop none", "select none", &PMCreateSelect::doSelectDropNone},
        {nullptr, nullptr, nullptr, nullptr},
        {":/CheckAll16x16.png", "select create all", "select all", &PMCreateSelect::doSelectCreateAll},
        {":/CheckNone16x16.png", "select create none", "select none", &PMCreateSelect::doSelectCreateNone},
    };
    for (Button const& b : buttons) {
        // The entry without a slot stands for the separator between the DROP and CREATE buttons.
        if (!b.slot) {
            tools->addSeparator();
            continue;
        }
        QAction* action = tools->addAction(QIcon(QString::fromLatin1(b.icon)), QString::fromLatin1(b.text));
        action->setObjectName(QString::fromLatin1(b.name));
        connect(action, &QAction::triggered, this, b.slot);
    }
    addToolBar(Qt::BottomToolBarArea, tools);

    int row = 0;
    for (MVCModel* object : objects) {
        if (object && isAccepted(object)) {
            ptable->setItem(row, ColumnDrop, new PMCreateSelectItem(ptable, object, object->getIsCreateSQLDrop()));
            ptable->setItem(row, ColumnCreate,
                            new PMCreateSelectItem(ptable, object, object->getIsCreateSQLCreate()));
            QTableWidgetItem* name = new QTableWidgetItem(object->getName());
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            ptable->setItem(row, ColumnObject, name);
        } else {
            Diagnostics::report(Diagnostics::Severity::Warning, "PMCreateSelect", __LINE__,
                                QStringLiteral("WARNING: Unknown class ")
                                    + QString::fromLatin1(object ? object->metaObject()->className() : "null"));
        }
        // The row advances for a rejected object too, so with the second of three objects unknown,
        // rows 0 and 2 are filled and row 1 stays blank.
        ++row;
    }

    setCentralWidget(ptable);
    connect(ptable, &PMCreateSelectTable::valueChanged, this, &PMCreateSelect::slotValueChanged);
    ptable->resizeColumnsToContents();
}

PMCreateSelect::~PMCreateSelect() = default;

void PMCreateSelect::slotApply()
{
    for (int row = 0; row < ptable->rowCount(); ++row) {
        PMCreateSelectItem* drop = ptable->getCheckItem(row, ColumnDrop);
        PMCreateSelectItem* create = ptable->getCheckItem(row, ColumnCreate);
        if (!drop || !create)
            continue;
        drop->getModel()->setCreateSQLDrop(drop->isChecked());
        // Both cells of a row were built with the same object, so the DROP cell's model serves for
        // both flags.
        drop->getModel()->setCreateSQLCreate(create->isChecked());
    }
}

void PMCreateSelect::doSetColumn(int col, bool on, bool selectedOnly)
{
    for (int row = 0; row < ptable->rowCount(); ++row) {
        if (selectedOnly && !ptable->isRowSelected(row))
            continue;
        if (PMCreateSelectItem* cell = ptable->getCheckItem(row, col))
            cell->setChecked(on);
    }
}

void PMCreateSelect::doSelectDropAll()
{
    doSetColumn(ColumnDrop, true, false);
}

void PMCreateSelect::doSelectDropNone()
{
    doSetColumn(ColumnDrop, false, false);
}

void PMCreateSelect::doSelectCreateAll()
{
    doSetColumn(ColumnCreate, true, false);
}

void PMCreateSelect::doSelectCreateNone()
{
    doSetColumn(ColumnCreate, false, false);
}

void PMCreateSelect::slotValueChanged(int row, int col)
{
    if ((col != ColumnDrop && col != ColumnCreate) || !ptable->isRowSelected(row))
        return;
    PMCreateSelectItem* source = ptable->getCheckItem(row, col);
    if (!source)
        return;
    // The source cell already has this state, and setChecked() does not emit valueChanged(), so
    // this cannot call itself again.
    doSetColumn(col, source->isChecked(), true);
}

void PMCreateSelect::slotCheckDrop()
{
    doSetColumn(ColumnDrop, true, true);
}

void PMCreateSelect::slotUncheckDrop()
{
    doSetColumn(ColumnDrop, false, true);
}

void PMCreateSelect::slotCheckCreate()
{
    doSetColumn(ColumnCreate, true, true);
}

void PMCreateSelect::slotUncheckCreate()
{
    doSetColumn(ColumnCreate, false, true);
}
