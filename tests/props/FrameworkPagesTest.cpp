/*
 * Checks the general property pages: a page for name, code and comment, a list of objects, and a
 * table of objects with buttons. The name page keeps its edits until slotApply, while the table
 * writes an edited cell to its object at once and acts on the selected row for delete, up and
 * down. The table tests use CodePage, a small subclass that adds a column and counts write-backs,
 * so that filling and moving rows can be told from editing.
 */
#include "MVCPropModelViewList.h"
#include "MVCPropName.h"
#include "MVCPropTable.h"
#include "PropsSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace testcommon;

namespace {

TEST(PropNameTest, ShowsTheFieldsAndWritesThemTrimmedOnApply)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("orders"));
    table->setCode(QStringLiteral("ORD"));
    table->setComment(QStringLiteral("all orders"));
    MVCPropName page(table, nullptr);
    EXPECT_EQ(page.getNameText(), QStringLiteral("orders"));
    EXPECT_EQ(page.getCodeText(), QStringLiteral("ORD"));
    EXPECT_EQ(page.getCommentText(), QStringLiteral("all orders"));

    // The three fields get blanks or newlines around their text, which must be gone from the
    // object after the apply but not from within, as in "who buys".
    page.setName(QStringLiteral("  customers "));
    page.setComment(QStringLiteral("\n who buys \n"));
    page.getCodeEdit()->setText(QStringLiteral(" CUS"));
    EXPECT_EQ(table->getName(), QStringLiteral("orders")); // nothing before apply
    page.slotApply();
    EXPECT_EQ(table->getName(), QStringLiteral("customers"));
    EXPECT_EQ(table->getCode(), QStringLiteral("CUS"));
    EXPECT_EQ(table->getComment(), QStringLiteral("who buys"));
}

TEST(PropModelViewListTest, ListsTheObjectsInOrder)
{
    Project project;
    PMTableNormal* a = addTable(project.model, QStringLiteral("a"));
    PMTableNormal* b = addTable(project.model, QStringLiteral("b"));
    PMTableNormal* used = addTable(project.model, QStringLiteral("used"));
    // The test enters the relation on both objects, the used one and its user.
    used->doUsedByAdd(b);
    b->doUsesAdd(used);
    // b was entered before a, so the list built from the used object must read b, a. That differs
    // from the order in which the tables were created.
    used->doUsedByAdd(a);
    a->doUsesAdd(used);

    MVCPropModelViewList byList(ModelList{a, b}, nullptr);
    MVCPropModelViewList byObject(used, nullptr);
    struct Case {
        MVCPropModelViewList* page;
        QStringList names;
    };
    Case const cases[] = {{&byList, {"a", "b"}}, {&byObject, {"b", "a"}}};
    for (Case const& c : cases) {
        QTreeWidget* view = c.page->getListView();
        QStringList names;
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            names << view->topLevelItem(row)->text(0);
            EXPECT_EQ(view->topLevelItem(row)->text(2), QStringLiteral("PMTableNormal"));
            // The row number leads back to the object, so the name shown and the name of the
            // object must agree.
            EXPECT_EQ(c.page->getModel(row)->getName(), names.last());
        }
        EXPECT_EQ(names, c.names);
    }
    // The page outlives one of its objects. Row 0 then answers null, as does a row past the end,
    // so callers of getModel have to check for null.
    delete a;
    EXPECT_EQ(byList.getModel(0), nullptr);
    EXPECT_EQ(byList.getModel(5), nullptr);
}

// A list page with one column of its own that edits the object's code.
class CodePage : public MVCPropTable {
public:
    // Fills the table here, once the second column exists. A virtual call made from the base
    // constructor would not reach this class's doRowSet, and the Code cells would stay without
    // items.
    CodePage(MVCModel* owner, QString const& className, bool uses) : MVCPropTable(owner, className, nullptr, uses)
    {
        ptable->setColumnCount(2);
        ptable->setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("Code")));
        doTableSet();
    }
    void doRowSet(int row, MVCModel* object) override
    {
        // The base sets up its part of the row first; only column 1 is added here.
        MVCPropTable::doRowSet(row, object);
        ptable->setItem(row, 1, new QTableWidgetItem(object->getCode()));
    }
    // Takes the edited row back into the object. It does not call the base version, so on this
    // page only the code is written, trimmed of outer blanks.
    void doRowGet(int row, MVCModel* object) override
    {
        ++rowsGot;
        object->setCode(ptable->item(row, 1)->text().trimmed());
    }
    // Counts the write-backs. A test that expects 0 shows that filling or moving rows was not
    // mistaken for an edit.
    int rowsGot = 0;
};

// Reads the names from the cells of column 0 and not from the objects, so it shows what the user
// would see. Each row needs an item there.
QStringList rowNames(MVCPropTable const& page)
{
    QStringList names;
    for (int row = 0; row < page.getTable()->rowCount(); ++row)
        names << page.getTable()->item(row, 0)->text();
    return names;
}

TEST(PropTableTest, RowsAreTheOwnersObjectsOfTheClassOrThoseItUses)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {"id", "name"});
    PMTableNormal* other = addTable(project.model, QStringLiteral("u"), {"x"});
    table->doUsesAdd(other);
    other->doUsedByAdd(table);

    struct Case {
        MVCModel* owner;
        char const* className;
        bool uses;
        QStringList names;
    };
    // The model as owner also finds x, a column of table u, so the search goes below the direct
    // children. "PMTableBase" finds PMTableNormal objects, so a base class name matches too. With
    // uses set, only used objects count: t uses u but no column.
    Case const cases[] = {
        {table, "PMColumn", false, {"id", "name"}},
        {project.model, "PMColumn", false, {"id", "name", "x"}},
        {project.model, "PMTableBase", false, {"t", "u"}},
        {table, "PMTableBase", true, {"u"}},
        {table, "PMColumn", true, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.className);
        CodePage page(c.owner, QString::fromLatin1(c.className), c.uses);
        EXPECT_EQ(rowNames(page), c.names);
        EXPECT_EQ(page.rowsGot, 0); // filling writes nothing back
        // With no row selected the strict row number is -1 and the delete button is disabled.
        EXPECT_EQ(page.getRowNumStrict(), -1);
        EXPECT_FALSE(page.getButton(MVCPropTable::ButtonDelete)->isEnabled());
    }
}

TEST(PropTableTest, AnEditedCellReachesItsObjectAtOnce)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {"id", "name"});
    CodePage page(table, QStringLiteral("PMColumn"), false);
    // A text set by code raises the same change signal as typing. One edit must give one
    // write-back, for row 1 only, and leave the name as it was.
    page.getTable()->item(1, 1)->setText(QStringLiteral(" NM "));
    EXPECT_EQ(page.rowsGot, 1);
    EXPECT_EQ(page.getModel(1)->getCode(), QStringLiteral("NM"));
    EXPECT_EQ(page.getModel(1)->getName(), QStringLiteral("name"));
}

TEST(PropTableTest, DeleteRemovesTheSelectedRowAndItsObject)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {"id", "name", "price"});
    CodePage page(table, QStringLiteral("PMColumn"), false);
    // A QPointer turns null when its object is deleted, so it shows that the column itself is gone
    // and not just its row.
    QPointer<MVCModel> name = page.getModel(1);
    page.slotDelete(); // nothing selected
    EXPECT_EQ(rowNames(page).size(), 3);

    // Qt keeps the current cell and the selected rows apart, so both are set to the same row.
    page.getTable()->setCurrentCell(1, 0);
    page.getTable()->selectRow(1);
    EXPECT_EQ(page.getRowNumStrict(), 1);
    EXPECT_TRUE(page.getButton(MVCPropTable::ButtonDelete)->isEnabled());
    page.getButton(MVCPropTable::ButtonDelete)->trigger();
    EXPECT_TRUE(name.isNull());
    EXPECT_EQ(rowNames(page), (QStringList{"id", "price"}));
    EXPECT_EQ(table->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1).size(), 2);
    // The row after the deleted one has moved up, and its number must now lead to "price".
    EXPECT_EQ(page.getModel(1)->getName(), QStringLiteral("price"));
}

TEST(PropTableTest, UpAndDownMoveTheSelectedRow)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("t"), {"a", "b", "c"});
    CodePage page(table, QStringLiteral("PMColumn"), false);
    page.getTable()->setCurrentCell(0, 0);
    page.getTable()->selectRow(0);
    page.slotUp(); // already first
    EXPECT_EQ(rowNames(page), (QStringList{"a", "b", "c"}));
    // The selection has to move along with the row. If it stayed on row 0, which now holds b, the
    // next call would move b and bring back a, b, c.
    page.slotDown();
    EXPECT_EQ(rowNames(page), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(page.getRowNumStrict(), 1);
    page.slotDown();
    page.slotDown(); // already last
    EXPECT_EQ(rowNames(page), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(page.getModel(2)->getName(), QStringLiteral("a"));
    // Moving rows refills cells but must not write anything to the objects.
    EXPECT_EQ(page.rowsGot, 0);
}

TEST(PropTableTest, ButtonsCanBeHidden)
{
    Project project;
    CodePage page(project.model, QStringLiteral("PMTableBase"), false);
    QStringList names;
    // Relies on the button values running without a gap from ButtonNew to ButtonDown, in the order
    // of the names expected below.
    for (int b = MVCPropTable::ButtonNew; b <= MVCPropTable::ButtonDown; ++b)
        names << page.getButton(MVCPropTable::enumButtons(b))->objectName();
    EXPECT_EQ(names, (QStringList{"new", "edit", "delete", "up", "down"}));
    page.setButtonVisible(MVCPropTable::ButtonUp, false);
    EXPECT_FALSE(page.getButton(MVCPropTable::ButtonUp)->isVisible());
}

} // namespace
