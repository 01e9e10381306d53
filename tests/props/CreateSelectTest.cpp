/*
 * Checks the page that shows a DROP and a CREATE tick for each object of a list. The flags are
 * read from the objects when the page is built; clicks, slots and tool buttons then change only
 * the ticks, and slotApply copies them back to the objects. Tests therefore look at the grid for
 * the effect of a click and at the objects for the effect of an apply. Those that click cells or
 * select rows show the page beforehand.
 */
#include "PMCreateSelect.h"

#include "Diagnostics.h"
#include "PropsSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QToolBar>

#include <functional>

using namespace testcommon;
using propstest::clickCell;

namespace {

// Also stands for one row of the grid, with drop in column 0 and create in column 1.
struct Flags {
    bool drop;
    bool create;
};

// GoogleTest builds a new fixture for each test, so objects never pass from one test to another.
// The cases looped over inside one test do share the model.
class CreateSelectTest : public ::testing::Test {
protected:
    Project project;
    // Initialised from project, so it must stay declared after it.
    TestModel* model = project.model;

    // Objects named "o0", "o1" ... with the flags given, as tables.
    ModelList tables(std::initializer_list<Flags> flags)
    {
        ModelList list;
        // Restarts at 0 on each call, so a test that calls this in a loop adds several objects
        // named "o0" to the same model. The tests go by the returned list, not by name.
        int n = 0;
        for (Flags const& f : flags) {
            MVCModel* table = addTable(model, QStringLiteral("o%1").arg(n++));
            table->setCreateSQLDrop(f.drop);
            table->setCreateSQLCreate(f.create);
            list.append(table);
        }
        return list;
    }

    // A cell without an item answers false just like an unticked one. A test that has to tell the
    // two apart looks at the item itself.
    static bool ticked(PMCreateSelect const& page, int row, int col)
    {
        PMCreateSelectItem* item = page.getTable()->getCheckItem(row, col);
        return item && item->isChecked();
    }

    // Gives the page a fixed size and lets the pending show and layout events run, so that the
    // cells have their places before a test clicks them.
    static void show(PMCreateSelect& page)
    {
        page.resize(500, 300);
        page.show();
        QApplication::processEvents();
    }
};

TEST_F(CreateSelectTest, EveryScriptKindGetsARowOfItsFlagsAndName)
{
    struct Case {
        char const* kind;
        std::function<MVCModel*(TestModel*)> make;
    };
    Case const cases[] = {
        {"domain", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewDomain()); }},
        {"reference", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewReference(QPoint(0, 0))); }},
        {"table", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewTable(QPoint(0, 0))); }},
        {"derived table", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewTableDerived(QPoint(0, 0))); }},
        {"sequence", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewSequence()); }},
        {"procedure", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewProcedure()); }},
        {"function", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewFunction()); }},
        {"trigger", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewTrigger()); }},
        {"view", [](TestModel* m) { return static_cast<MVCModel*>(m->getNewView(QPoint(0, 0))); }},
    };
    // All four combinations of the two flags, so swapped columns or a tick that is always on or
    // off would fail in at least one row.
    Flags const flags[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        ModelList objects;
        for (Flags const& f : flags) {
            MVCModel* object = c.make(model);
            ASSERT_NE(object, nullptr);
            // The size is taken before the object is appended, so the names run from "domain 0" to
            // "domain 3", and likewise for the other kinds.
            object->setName(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.kind)).arg(objects.size()));
            object->setCreateSQLDrop(f.drop);
            object->setCreateSQLCreate(f.create);
            objects.append(object);
        }
        // Must exist before the page, since a class the page does not know is reported while the
        // page is being built.
        Diagnostics::Capture capture;
        PMCreateSelect page(nullptr, objects);
        EXPECT_TRUE(capture.texts().isEmpty()) << capture.texts().join(QLatin1Char('\n')).toStdString();
        PMCreateSelectTable* grid = page.getTable();
        ASSERT_EQ(grid->rowCount(), 4);
        ASSERT_EQ(grid->columnCount(), 3);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(ticked(page, row, 0), flags[row].drop) << row;
            EXPECT_EQ(ticked(page, row, 1), flags[row].create) << row;
            // Row and list index agree: row 2 belongs to objects[2]. The later tests rely on this
            // when they compare objects by row number.
            EXPECT_EQ(grid->getCheckItem(row, 0)->getModel(), objects[row]);
            ASSERT_NE(grid->item(row, 2), nullptr);
            EXPECT_EQ(grid->item(row, 2)->text(), objects[row]->getName());
            // With neither flag set, Qt's own item editing cannot change a tick. That is left to
            // the grid's handling of clicks and to the slots.
            for (int col = 0; col < 3; ++col)
                EXPECT_FALSE(grid->item(row, col)->flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
            EXPECT_TRUE(grid->item(row, 0)->text().isEmpty());
        }
    }
}

TEST_F(CreateSelectTest, HeadersSelectionAndToolBar)
{
    PMCreateSelect page(nullptr, tables({{true, true}}));
    PMCreateSelectTable* grid = page.getTable();
    EXPECT_EQ(page.centralWidget(), grid);
    QStringList headers;
    for (int col = 0; col < grid->columnCount(); ++col)
        headers << grid->horizontalHeaderItem(col)->text();
    EXPECT_EQ(headers, (QStringList{"DROP", "CREATE", "Object"}));
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(grid->verticalHeader()->isVisible());

    QList<QToolBar*> bars = page.findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(page.toolBarArea(bars[0]), Qt::BottomToolBarArea);
    QStringList texts;
    QStringList names;
    // A separator shows as "|" among the texts and is left out of the names, so five actions give
    // five texts but four names.
    for (QAction* action : bars[0]->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        if (!action->isSeparator())
            names << action->objectName();
    }
    EXPECT_EQ(texts, (QStringList{"select drop all", "select drop none", "|", "select create all",
                                  "select create none"}));
    // The drop and create pairs share their object names, so an object name alone does not
    // identify a button. The button test searches by text for that reason.
    EXPECT_EQ(names, (QStringList{"select all", "select none", "select all", "select none"}));
    for (QAction* action : bars[0]->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    }
}

TEST_F(CreateSelectTest, TicksReachTheObjectsOnlyOnApply)
{
    ModelList objects = tables({{true, true}, {false, true}, {true, false}});
    {
        // The inner block ends the life of this page before the objects are checked.
        PMCreateSelect page(nullptr, objects);
        page.doSelectDropNone();
        page.doSelectCreateNone();
        // Destroyed without apply, as a cancelled dialog's page.
    }
    // These three flags were true at the start and were cleared on the page, so they would be
    // false now if the ticks had been written without an apply.
    EXPECT_TRUE(objects[0]->getIsCreateSQLDrop());
    EXPECT_TRUE(objects[1]->getIsCreateSQLCreate());
    EXPECT_TRUE(objects[2]->getIsCreateSQLDrop());

    PMCreateSelect page(nullptr, objects);
    page.slotApply(); // untouched rows write back their own values
    Flags const same[] = {{true, true}, {false, true}, {true, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[i]->getIsCreateSQLDrop(), same[i].drop) << i;
        EXPECT_EQ(objects[i]->getIsCreateSQLCreate(), same[i].create) << i;
    }
}

TEST_F(CreateSelectTest, ToolButtonsSetOneColumnOfEveryRow)
{
    struct Case {
        char const* button;
        Flags expected[3];
    };
    // Start: drop true/false/true, create false/true/false.
    Case const cases[] = {
        {"select drop all", {{true, false}, {true, true}, {true, false}}},
        {"select drop none", {{false, false}, {false, true}, {false, false}}},
        {"select create all", {{true, true}, {false, true}, {true, true}}},
        {"select create none", {{true, false}, {false, false}, {true, false}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.button);
        // slotApply changes the objects, so each case needs new ones with the starting flags.
        ModelList objects = tables({{true, false}, {false, true}, {true, false}});
        PMCreateSelect page(nullptr, objects);
        show(page);
        // With "select create all", rows 0 and 2 have to change from false to true although only
        // row 1 is selected.
        page.getTable()->selectRow(1); // the selection plays no part
        QAction* button = nullptr;
        for (QAction* action : page.findChild<QToolBar*>()->actions()) {
            if (action->text() == QLatin1String(c.button))
                button = action;
        }
        ASSERT_NE(button, nullptr);
        button->trigger();
        // The outcome is read from the objects, so each case covers the whole way from the button
        // through the ticks to the apply.
        page.slotApply();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(objects[i]->getIsCreateSQLDrop(), c.expected[i].drop) << i;
            EXPECT_EQ(objects[i]->getIsCreateSQLCreate(), c.expected[i].create) << i;
        }
    }
}

TEST_F(CreateSelectTest, AClickSelectsTheRowAndASecondClickFlipsTheTick)
{
    PMCreateSelect page(nullptr, tables({{false, false}, {false, false}}));
    show(page);
    PMCreateSelectTable* grid = page.getTable();

    // The row is not selected yet, so this click selects it and leaves the tick alone.
    clickCell(grid, 0, 1);
    EXPECT_TRUE(grid->isRowSelected(0));
    EXPECT_FALSE(ticked(page, 0, 1));

    // In MultiSelection mode Qt would deselect the row on a second press, so the grid has to keep
    // that press from the normal selection handling.
    clickCell(grid, 0, 1);
    EXPECT_TRUE(ticked(page, 0, 1));
    EXPECT_TRUE(grid->isRowSelected(0)); // the flipping press leaves the selection alone
    EXPECT_FALSE(ticked(page, 0, 0));

    // Row 0 is still selected, so a single click is enough to flip its other tick.
    clickCell(grid, 0, 0);
    EXPECT_TRUE(ticked(page, 0, 0));

    // The name column never flips a tick.
    clickCell(grid, 1, 2);
    // Row 1 is selected by now, and row 0 has been since the first click. In a tick column these
    // two clicks would each flip a tick.
    clickCell(grid, 1, 2);
    clickCell(grid, 0, 2);
    EXPECT_FALSE(ticked(page, 1, 0));
    EXPECT_FALSE(ticked(page, 1, 1));
    EXPECT_TRUE(ticked(page, 0, 0));
    EXPECT_TRUE(ticked(page, 0, 1));
}

TEST_F(CreateSelectTest, FlippingOneCellOfASelectionSetsTheSelectedRowsAlike)
{
    // The create ticks of rows 0 to 2 start mixed, as true, false, true, and row 3 has both ticks
    // set as a control.
    ModelList objects = tables({{false, true}, {false, false}, {false, true}, {true, true}});
    PMCreateSelect page(nullptr, objects);
    show(page);
    PMCreateSelectTable* grid = page.getTable();
    // Selecting through the name column leaves the ticks as they are.
    for (int row : {0, 1, 2})
        clickCell(grid, row, 2);
    ASSERT_TRUE(grid->isRowSelected(0) && grid->isRowSelected(1) && grid->isRowSelected(2));
    ASSERT_FALSE(grid->isRowSelected(3));

    // The selected rows take the new value of the clicked cell and are not flipped one by one:
    // true, false, true becomes true three times. Separate flips would have turned rows 0 and 2 to
    // false.
    clickCell(grid, 1, 1); // false -> true, the other two follow
    for (int row : {0, 1, 2})
        EXPECT_TRUE(ticked(page, row, 1)) << row;
    clickCell(grid, 0, 1); // true -> false
    for (int row : {0, 1, 2})
        EXPECT_FALSE(ticked(page, row, 1)) << row;
    EXPECT_TRUE(ticked(page, 3, 1)); // outside the selection
    for (int row : {0, 1, 2})
        EXPECT_FALSE(ticked(page, row, 0)) << row; // the other column is untouched
    EXPECT_TRUE(ticked(page, 3, 0));

    page.slotApply();
    // Rows 0 to 2 lost their create flag with the second flip and never had a drop flag; row 3
    // keeps both.
    Flags const expected[] = {{false, false}, {false, false}, {false, false}, {true, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(objects[i]->getIsCreateSQLDrop(), expected[i].drop) << i;
        EXPECT_EQ(objects[i]->getIsCreateSQLCreate(), expected[i].create) << i;
    }
}

TEST_F(CreateSelectTest, SelectedRowSlotsLeaveOtherRowsAlone)
{
    struct Case {
        char const* slot;
        int col;
        bool on;
    };
    Case const cases[] = {
        {"slotCheckDrop", 0, true},
        {"slotUncheckDrop", 0, false},
        {"slotCheckCreate", 1, true},
        {"slotUncheckCreate", 1, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.slot);
        // All four cells start at the opposite of the value the slot sets, so a change in a wrong
        // row or column shows.
        PMCreateSelect page(nullptr, tables({{!c.on, !c.on}, {!c.on, !c.on}}));
        show(page);
        page.getTable()->selectRow(1);
        // The slot is called by its name, and invokeMethod answers false if there is no such slot,
        // so renaming one fails here at run time and not in the compiler.
        ASSERT_TRUE(QMetaObject::invokeMethod(&page, c.slot));
        EXPECT_EQ(ticked(page, 1, c.col), c.on);
        // 1 - col is the other tick column: 0 gives 1 and 1 gives 0.
        EXPECT_EQ(ticked(page, 1, 1 - c.col), !c.on);
        EXPECT_EQ(ticked(page, 0, c.col), !c.on);
    }
}

TEST_F(CreateSelectTest, AnObjectOfAnotherKindGetsAnEmptyRowAndOneWarning)
{
    PMTableNormal* table = addTable(model, QStringLiteral("t"), {QStringLiteral("c")});
    // value(0) gives null if no column was found, which the next check catches before the pointer
    // is used.
    MVCModel* column = table->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1).value(0);
    ASSERT_NE(column, nullptr);
    // The column's flags must come through unchanged: create is false here, and a "create all"
    // that reached the column would turn it true. The table's drop flag starts false to show that
    // the known row still works.
    column->setCreateSQLDrop(true);
    column->setCreateSQLCreate(false);
    table->setCreateSQLDrop(false);

    Diagnostics::Capture capture;
    PMCreateSelect page(nullptr, ModelList{column, table});
    ASSERT_EQ(capture.texts().size(), 1);
    EXPECT_TRUE(capture.texts()[0].startsWith(QLatin1String("[PMCreateSelect][")));
    EXPECT_TRUE(capture.texts()[0].endsWith(QLatin1String("] WARNING: Unknown class PMColumn")))
        << capture.texts()[0].toStdString();
    PMCreateSelectTable* grid = page.getTable();
    ASSERT_EQ(grid->rowCount(), 2);
    // The unknown object keeps its row, so row 1 still belongs to the table, but its three cells
    // hold no item at all.
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(grid->item(0, col), nullptr);

    // These calls, the selection and the apply all pass over row 0, so each has to cope with cells
    // that have no item.
    page.doSelectDropAll();
    page.doSelectCreateAll();
    show(page);
    grid->selectRow(0);
    page.slotApply();
    EXPECT_TRUE(column->getIsCreateSQLDrop());
    EXPECT_FALSE(column->getIsCreateSQLCreate());
    EXPECT_TRUE(table->getIsCreateSQLDrop());
}

TEST_F(CreateSelectTest, AnEmptyListGivesAnEmptyGrid)
{
    PMCreateSelect page(nullptr, ModelList());
    EXPECT_EQ(page.getTable()->rowCount(), 0);
    // There is no row to act on; the test passes if both calls return.
    page.doSelectDropAll();
    page.slotApply();
}

} // namespace
