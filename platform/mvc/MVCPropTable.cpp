/*
 * Keeps a grid and listRows in step, so that a row number leads from a cell to its object.
 * doTableSet() fills both from getObjects(); the constructor does not call it, so the grid starts
 * empty. User edits travel from cellChanged through slotValueChanged() to doRowGet(), unless
 * nFilling says the page itself is writing. The edit, delete, up and down slots act on the row
 * getRowNumStrict() returns, and a selection change runs doStabalize() to enable or disable the
 * buttons. Code that adds, removes or moves a row must do the same to listRows.
 */
#include "MVCPropTable.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QToolBar>

namespace {

struct ButtonText {
    char const* text;
    char const* name;
};

// Indexed by enumButtons, as are handlers and pbuttons in the constructor: the orders must agree,
// or a button runs another one's slot.
ButtonText const buttonTexts[] = {
    {"New", "new"}, {"Edit", "edit"}, {"Delete", "delete"}, {"Up", "up"}, {"Down", "down"},
};

} // namespace

MVCPropTable::MVCPropTable(MVCModel* owner, QString const& className, QWidget* parent, bool uses)
    : QMainWindow(parent), powner(owner), stringClassName(className), bUses(uses),
      ptable(new QTableWidget(0, 1, this)), ptoolBar(new QToolBar(this))
{
    ptable->setHorizontalHeaderLabels({QStringLiteral("Name")});
    ptable->verticalHeader()->hide();
    ptable->setSelectionMode(QAbstractItemView::SingleSelection);
    ptable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ptable->setSortingEnabled(false);
    ptable->horizontalHeader()->setSectionsMovable(false);
    setCentralWidget(ptable);

    void (MVCPropTable::*const handlers[])() = {&MVCPropTable::slotNew, &MVCPropTable::slotEdit,
                                             &MVCPropTable::slotDelete, &MVCPropTable::slotUp,
                                             &MVCPropTable::slotDown};
    for (int i = 0; i < 5; ++i) {
        pbuttons[i] = ptoolBar->addAction(QString::fromLatin1(buttonTexts[i].text));
        pbuttons[i]->setObjectName(QString::fromLatin1(buttonTexts[i].name));
        // A pointer to a virtual member is resolved at the call, so a subclass's override of the
        // slot runs.
        connect(pbuttons[i], &QAction::triggered, this, handlers[i]);
    }
    addToolBar(Qt::BottomToolBarArea, ptoolBar);

    connect(ptable, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (nFilling == 0)
            slotValueChanged(row, col);
    });
    connect(ptable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { doStabalize(); });
    // Called from a constructor, this reaches the base doInit() and doStabalize(), not a
    // subclass's overrides.
    doInit();
}

MVCPropTable::~MVCPropTable() = default;

QAction* MVCPropTable::getButton(enumButtons button) const
{
    return pbuttons[button];
}

void MVCPropTable::setButtonVisible(enumButtons button, bool visible)
{
    pbuttons[button]->setVisible(visible);
}

void MVCPropTable::doInit()
{
    doStabalize();
}

void MVCPropTable::doStabalize()
{
    bool const row = getRowNumStrict() >= 0;
    pbuttons[ButtonNew]->setEnabled(powner != nullptr);
    for (enumButtons b : {ButtonEdit, ButtonDelete, ButtonUp, ButtonDown})
        pbuttons[b]->setEnabled(row);
}

ModelList MVCPropTable::getObjects() const
{
    if (!powner)
        return ModelList();
    if (!bUses)
        return powner->getModels(QString(), QString(), stringClassName, -1);
    ModelList used;
    QByteArray const name = stringClassName.toLatin1();
    for (MVCModel* object : powner->getListUses()) {
        // inherits() also accepts classes derived from the named one; an empty class name lets
        // every used object through.
        if (stringClassName.isEmpty() || object->inherits(name.constData()))
            used.append(object);
    }
    return used;
}

void MVCPropTable::doTableSet()
{
    // A counter, not a flag, because fills nest: doRowSet() raises it from 1 to 2 and back to 1,
    // and edits stay muted until the outer fill ends.
    ++nFilling;
    ptable->setRowCount(0);
    listRows.clear();
    ModelList const objects = getObjects();
    listRows.reserve(objects.size());
    for (MVCModel* object : objects)
        listRows.append(object);
    ptable->setRowCount(int(objects.size()));
    for (int row = 0; row < objects.size(); ++row)
        doRowSet(row, objects.at(row));
    --nFilling;
    doStabalize();
}

void MVCPropTable::doRowAppend(MVCModel* object, bool select)
{
    int const row = ptable->rowCount();
    ++nFilling;
    ptable->insertRow(row);
    listRows.append(object);
    doRowSet(row, object);
    --nFilling;
    if (select) {
        // getRowNumStrict() wants the row both current and selected, so both are set.
        ptable->setCurrentCell(row, 0);
        ptable->selectRow(row);
    }
}

void MVCPropTable::doRowSet(int row, MVCModel* object)
{
    if (!object)
        return;
    ++nFilling;
    QTableWidgetItem* item = new QTableWidgetItem(object->getIcon(), object->getName());
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    ptable->setItem(row, 0, item);
    --nFilling;
}

void MVCPropTable::doRowGet(int, MVCModel*) {}

MVCModel* MVCPropTable::getModel(int row)
{
    return row >= 0 && row < listRows.size() ? listRows.at(row).data() : nullptr;
}

int MVCPropTable::getRowNumStrict()
{
    int const row = ptable->currentRow();
    if (row < 0 || !ptable->selectionModel()->isRowSelected(row, QModelIndex()))
        return -1;
    return row;
}

int MVCPropTable::getRowNumNotStrict()
{
    return ptable->currentRow();
}

void MVCPropTable::slotNew() {}

void MVCPropTable::slotEdit()
{
    int const row = getRowNumStrict();
    MVCModel* object = getModel(row);
    if (!object)
        return;
    // Should the object be deleted while slotProperties() runs, the guard turns null and the row
    // is left as it is.
    QPointer<MVCModel> guard(object);
    object->slotProperties(this);
    if (!guard)
        return;
    ++nFilling;
    doRowSet(row, guard.data());
    --nFilling;
}

void MVCPropTable::slotDelete()
{
    int const row = getRowNumStrict();
    if (row < 0)
        return;
    MVCModel* object = getModel(row);
    ++nFilling;
    // The row leaves the grid and the list before its object dies, so nothing run by the
    // destructor finds it here. If the object has already gone, the pointer is null and delete
    // does nothing.
    ptable->removeRow(row);
    listRows.removeAt(row);
    --nFilling;
    delete object;
    doStabalize();
}

void MVCPropTable::doRowsSwap(int first, int second)
{
    ++nFilling;
    for (int col = 0; col < ptable->columnCount(); ++col) {
        // takeItem() hands the item over without deleting it, which leaves it free to be set in
        // the other row; an empty cell gives null and is swapped as such.
        QTableWidgetItem* a = ptable->takeItem(first, col);
        QTableWidgetItem* b = ptable->takeItem(second, col);
        ptable->setItem(first, col, b);
        ptable->setItem(second, col, a);
        QWidget* wa = ptable->cellWidget(first, col);
        QWidget* wb = ptable->cellWidget(second, col);
        if (wa || wb) {
            // Cell widgets cannot be taken; the rows are shown again instead.
            ptable->removeCellWidget(first, col);
            ptable->removeCellWidget(second, col);
        }
    }
    // Swapped before the rows are shown again, so that getModel() gives each row its new object.
    listRows.swapItemsAt(first, second);
    if (MVCModel* a = getModel(first))
        doRowSet(first, a);
    if (MVCModel* b = getModel(second))
        doRowSet(second, b);
    --nFilling;
}

void MVCPropTable::slotUp()
{
    int const row = getRowNumStrict();
    if (row <= 0)
        return;
    doRowsSwap(row, row - 1);
    ptable->setCurrentCell(row - 1, 0);
    ptable->selectRow(row - 1);
}

void MVCPropTable::slotDown()
{
    int const row = getRowNumStrict();
    // With 3 rows, row 2 is the last: 2 + 1 >= 3, so nothing moves.
    if (row < 0 || row + 1 >= ptable->rowCount())
        return;
    doRowsSwap(row, row + 1);
    ptable->setCurrentCell(row + 1, 0);
    ptable->selectRow(row + 1);
}

void MVCPropTable::slotValueChanged(int row, int)
{
    if (MVCModel* object = getModel(row))
        doRowGet(row, object);
}

void MVCPropTable::slotApply() {}
