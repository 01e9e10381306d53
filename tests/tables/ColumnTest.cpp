/*
 * Checks how a table column builds its type text, resolves domains, rewrites its checks on a
 * rename, shows its keys and refreshes its tree row. Tests get a fresh project, model and table
 * from the fixture, add columns through a helper, drive them with setters and read the results
 * back through getters. Three tests loop over tables of cases, adding a new column to the same
 * table for each row. Order matters in many of them: lengths and precisions go in before the type,
 * and checks before the rename.
 */
#include "TestModel.h"

#include "MVCControllerListViewItem.h"
#include "PMColumn.h"
#include "PMDomain.h"

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// Members are initialised in declaration order, so project must stay first: model is read from it,
// and table is then added to that model.
class ColumnTest : public ::testing::Test {
protected:
    Project project;
    PMModel* model = project.model;
    PMTableNormal* table = addTable(model, QStringLiteral("T"));

    // Names are not made unique: loops call this repeatedly, so one table may hold several columns
    // called "c". The column has no name until setName, so this first naming rewrites no checks.
    PMColumn* newColumn(QString const& name = QStringLiteral("c"))
    {
        PMColumn* column = table->getNewColumn();
        column->setName(name);
        return column;
    }
};

TEST_F(ColumnTest, ArgumentsSetAfterTheTypeWaitForTheNextType)
{
    PMColumn* column = newColumn();
    column->setLength(QStringLiteral("10"));
    column->setDataType(QStringLiteral("varchar"));
    column->setLength(QStringLiteral("30"));
    // The text was built when the type was set, from the length of that moment, so the later 30
    // does not show yet.
    EXPECT_EQ(column->getDataTypeWithArgs(), QStringLiteral("VARCHAR(10)"));
    // Rebuilds the text from the current length while the type stays the same.
    column->setDataTypeWithArgs();
    EXPECT_EQ(column->getDataTypeWithArgs(), QStringLiteral("VARCHAR(30)"));
}

struct DisplayCase {
    // Bits of the display setting. The rows show 1 giving the type or domain name, 4 replacing a
    // domain's name with its type text, and 16 together with 8 adding default and NOT NULL. Row 9
    // (8 + 1) has a mandatory column but no default, and shows just "int".
    int flags;
    bool withDomain;
    char const* type;
    char const* defaultValue;
    bool mandatory;
    char const* expected;
};

TEST_F(ColumnTest, DisplayTextFollowsTheDisplayFlags)
{
    PMDomain* domain = model->getNewDomain();
    domain->setName(QStringLiteral("Money"));
    domain->setPrecision1(QStringLiteral("12"));
    domain->setScale(QStringLiteral("2"));
    domain->setDataType(QStringLiteral("numeric"));
    // An assertion that stops the test, because the rows with flags 5 and 29 expect exactly this
    // text.
    ASSERT_EQ(domain->getDataTypeWithArgs(), QStringLiteral("NUMERIC(12,2)"));

    DisplayCase const cases[] = {
        {7, false, "numeric", "", false, "NUMERIC(10,2)"},
        {1, false, "numeric", "", false, "numeric"},
        {7, false, "nosuchtype", "", false, ""},
        {1, true, "", "", false, "Money"},
        {3, true, "", "", false, "Money"},
        {5, true, "", "", false, "NUMERIC(12,2)"},
        {0, false, "int", "0", true, ""},
        {25, false, "int", "0", true, "int DEFAULT 0 NOT NULL"},
        {9, false, "int", "", true, "int"},
        {29, true, "", "1", true, "NUMERIC(12,2) DEFAULT 1 NOT NULL"},
    };
    for (DisplayCase const& c : cases) {
        // Clears the low eight bits so that flags from the previous row cannot mix with those of
        // this one.
        model->doClearDisplayFlag(0xff);
        model->setDisplayFlag(c.flags);
        PMColumn* column = newColumn();
        // Every column gets 10 and 2, set before the type so that its text includes them. With a
        // domain and flags 5 the result is still NUMERIC(12,2), which shows that the arguments
        // come from the domain and not from the column.
        column->setPrecision1(QStringLiteral("10"));
        column->setScale(QStringLiteral("2"));
        column->setDataType(QString::fromLatin1(c.type));
        column->setDefault(QString::fromLatin1(c.defaultValue));
        column->setMandatory(c.mandatory);
        if (c.withDomain)
            column->setDomain(domain);
        EXPECT_EQ(column->getDataTypeToDisplay(), QString::fromLatin1(c.expected)) << "flags " << c.flags;
    }
}

TEST_F(ColumnTest, CompactFormCarriesLengthAndArraySize)
{
    PMColumn* column = newColumn();
    // The form is split into three parts: base type "char", length 20 and array size 5. The array
    // size is kept apart and does not appear in the type text.
    column->setDataType(QStringLiteral("char(20)[5]"));
    EXPECT_EQ(column->getLength(), QStringLiteral("20"));
    EXPECT_EQ(column->getVector(), QStringLiteral("5"));
    EXPECT_EQ(column->getDataType(), QStringLiteral("char"));
    EXPECT_EQ(column->getDataTypeWithArgs(), QStringLiteral("CHAR(20)"));

    // Without a length the length set before stays.
    column->setDataType(QStringLiteral("char[7]"));
    EXPECT_EQ(column->getLength(), QStringLiteral("20"));
    EXPECT_EQ(column->getVector(), QStringLiteral("7"));

    PMColumn* decimal = newColumn();
    decimal->setDataType(QStringLiteral("decimal(10,2)[1]"));
    // Everything between the parentheses goes into the length, comma included. Precision and scale
    // are not filled from it, so the type text below is a bare DECIMAL.
    EXPECT_EQ(decimal->getLength(), QStringLiteral("10,2"));
    EXPECT_EQ(decimal->getDataType(), QStringLiteral("decimal"));
    EXPECT_EQ(decimal->getDataTypeWithArgs(), QStringLiteral("DECIMAL"));

    // An unknown base keeps what the form carried, without a text.
    PMColumn* unknown = newColumn();
    unknown->setDataType(QStringLiteral("geo(3)[2]"));
    EXPECT_EQ(unknown->getLength(), QStringLiteral("3"));
    EXPECT_EQ(unknown->getVector(), QStringLiteral("2"));
    EXPECT_EQ(unknown->getDataType(), QStringLiteral("geo"));
    EXPECT_TRUE(unknown->getDataTypeWithArgs().isEmpty());

    // Without brackets the whole text is the type: no length is taken.
    PMColumn* whole = newColumn();
    whole->setDataType(QStringLiteral("char(20)"));
    EXPECT_TRUE(whole->getLength().isEmpty());
    EXPECT_EQ(whole->getDataType(), QStringLiteral("char(20)"));
}

TEST_F(ColumnTest, TypeTextNamingADomainTakesItExactly)
{
    PMDomain* person = model->getNewDomain();
    person->setName(QStringLiteral("Person"));
    PMDomain* money = model->getNewDomain();
    money->setName(QStringLiteral("Money"));

    PMColumn* byName = newColumn();
    // Matching ignores case, so "money" finds "Money". The column then holds the domain link in
    // place of a type, and the domain lists the column as a user.
    byName->setDataType(QStringLiteral("money"));
    EXPECT_EQ(byName->getDomain(), money);
    EXPECT_TRUE(byName->getDataType().isEmpty());
    EXPECT_TRUE(money->getListUsedBy().contains(byName));

    // Part of a name is no match: the text stays for validation to report.
    PMColumn* partial = newColumn();
    partial->setDataType(QStringLiteral("mon"));
    EXPECT_EQ(partial->getDomain(), nullptr);
    EXPECT_EQ(partial->getDataType(), QStringLiteral("mon"));

    // A domain made after the first look-up is found too.
    PMDomain* later = model->getNewDomain();
    later->setName(QStringLiteral("Mon"));
    partial->setDataType(QStringLiteral("MON"));
    EXPECT_EQ(partial->getDomain(), later);

    // A grammar type wins over a domain of the same name.
    PMDomain* shadow = model->getNewDomain();
    shadow->setName(QStringLiteral("varchar"));
    PMColumn* typed = newColumn();
    typed->setDataType(QStringLiteral("varchar"));
    EXPECT_EQ(typed->getDomain(), nullptr);
    EXPECT_EQ(typed->getDataType(), QStringLiteral("varchar"));
}

TEST_F(ColumnTest, SetDomainKeepsBothSidesOfTheLink)
{
    PMDomain* first = model->getNewDomain();
    PMDomain* second = model->getNewDomain();
    PMColumn* column = newColumn();
    column->setDomain(first);
    // Replacing a domain must first undo the old link on both sides; otherwise first would still
    // list a column that no longer uses it.
    column->setDomain(second);
    EXPECT_EQ(column->getDomain(), second);
    EXPECT_FALSE(column->getListUses().contains(first));
    EXPECT_TRUE(column->getListUses().contains(second));
    EXPECT_FALSE(first->getListUsedBy().contains(column));
    EXPECT_TRUE(second->getListUsedBy().contains(column));
    // Null removes the domain and leaves neither side listing the other.
    column->setDomain(nullptr);
    EXPECT_EQ(column->getDomain(), nullptr);
    EXPECT_TRUE(column->getListUses().isEmpty());
    EXPECT_TRUE(second->getListUsedBy().isEmpty());
}

struct RenameCase {
    char const* from;
    char const* to;
    char const* check;
    char const* expected;
};

TEST_F(ColumnTest, RenameRewritesWholeIdentifiersInChecks)
{
    // Matching ignores case but needs a whole identifier: "valid" and "id_2" stay, while "(id)"
    // and the quoted "id" change inside their delimiters. Names are taken literally in both
    // directions: the dot in "a.b" does not match "axb", and "\1$0" is inserted as it stands, not
    // as a group reference.
    RenameCase const cases[] = {
        {"id", "ident", "ID > 0 AND id < 100", "ident > 0 AND ident < 100"},
        {"id", "ident", "valid = 1", "valid = 1"},
        {"id", "ident", "id_2 = id AND (id)", "id_2 = ident AND (ident)"},
        {"id", "ID", "id + Id + iD", "ID + ID + ID"},
        {"a.b", "c", "a.b = axb", "c = axb"},
        {"x", "y\\1$0", "x > 1", "y\\1$0 > 1"},
        {"id", "ident", "\"id\" IS NOT NULL", "\"ident\" IS NOT NULL"},
    };
    for (RenameCase const& c : cases) {
        PMColumn* column = newColumn(QString::fromLatin1(c.from));
        column->setServerCheck(QString::fromLatin1(c.check));
        column->setClientCheck(QString::fromLatin1(c.check));
        // The check's name equals the old column name on purpose, to show that a rename leaves it
        // alone.
        column->setServerCheckName(QString::fromLatin1(c.from));
        column->setName(QString::fromLatin1(c.to));
        EXPECT_EQ(column->getServerCheck(), QString::fromLatin1(c.expected)) << c.check;
        EXPECT_EQ(column->getClientCheck(), QString::fromLatin1(c.expected)) << c.check;
        EXPECT_EQ(column->getServerCheckName(), QString::fromLatin1(c.from));
        EXPECT_EQ(column->getName(), QString::fromLatin1(c.to));
    }

    // A column still without a name keeps its checks as they are.
    PMColumn* fresh = table->getNewColumn();
    fresh->setServerCheck(QStringLiteral("x > 0"));
    fresh->setName(QStringLiteral("x"));
    EXPECT_EQ(fresh->getServerCheck(), QStringLiteral("x > 0"));
}

TEST_F(ColumnTest, RenameMarksTheModelModifiedOnlyOnChange)
{
    PMColumn* column = newColumn(QStringLiteral("a"));
    // Clears whatever the setup marked, so the flag read next can only come from the rename.
    model->setModified(false);
    column->setName(QStringLiteral("a"));
    EXPECT_FALSE(model->isModified());
    column->setName(QStringLiteral("b"));
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(table->getColumn(QStringLiteral("b")), column);

    // A column of a table outside any model only takes the name.
    TestTable orphan(QPoint(0, 0), nullptr);
    PMColumn* loose = orphan.getNewColumn();
    loose->setName(QStringLiteral("loose"));
    EXPECT_EQ(loose->getName(), QStringLiteral("loose"));
}

struct KeyFlagsCase {
    bool primary, unique, foreign;
    char const* id;
    char const* indicator;
    char const* icon;
};

TEST_F(ColumnTest, KeyLettersMarkerAndIcon)
{
    // The letters keep the order pk, uk, fk, and the marker is empty without keys, otherwise it
    // starts with a space. With all three flags the text names each key, but the icon is the one
    // for primary and foreign.
    KeyFlagsCase const cases[] = {
        {false, false, false, "", "", "columnIcon"},
        {true, false, false, "pk", " <pk>", "primaryKeyIcon"},
        {false, true, false, "uk", " <uk>", "uniqueKeyIcon"},
        {false, false, true, "fk", " <fk>", "foreignKeyIcon"},
        {true, true, false, "pk,uk", " <pk,uk>", "primaryUniqueKeyIcon"},
        {true, false, true, "pk,fk", " <pk,fk>", "primaryForeignKeyIcon"},
        {false, true, true, "uk,fk", " <uk,fk>", "uniqueForeignKeyIcon"},
        {true, true, true, "pk,uk,fk", " <pk,uk,fk>", "primaryForeignKeyIcon"},
    };
    for (KeyFlagsCase const& c : cases) {
        PMColumn* column = newColumn(QStringLiteral("ID"));
        column->setPrimaryKey(c.primary);
        column->setUniqueKey(c.unique);
        column->setForeignKey(c.foreign);
        EXPECT_EQ(column->getID(), QString::fromLatin1(c.id));
        EXPECT_EQ(column->getKeyIndicator(), QString::fromLatin1(c.indicator));
        EXPECT_EQ(column->getListViewItemText(), QStringLiteral("ID ") + QString::fromLatin1(c.indicator));
        // Null pixmaps share the same cache key, so without this check a missing icon could pass
        // the comparison below.
        EXPECT_FALSE(column->getIcon().isNull()) << c.icon;
        EXPECT_EQ(column->getIcon().cacheKey(), MVCModel::getPixmapFromCache(QString::fromLatin1(c.icon)).cacheKey())
            << c.icon;
    }
}

TEST_F(ColumnTest, KeyFlagRefreshesTheTreeRow)
{
    // The view is local and dies when the test body ends, while the table belongs to the
    // longer-lived fixture, hence the explicit delete at the end.
    MVCControllerListView view;
    MVCControllerListViewItem* root = new MVCControllerListViewItem(table, &view);
    PMColumn* column = newColumn(QStringLiteral("ID"));
    column->setListViewItem(root);
    // Must stop the test on failure, since the next lines dereference the item.
    ASSERT_NE(column->getListViewItem(), nullptr);
    EXPECT_EQ(column->getListViewItem()->text(0), QStringLiteral("ID "));
    column->setPrimaryKey(true);
    // Two spaces: one always follows the name, the other opens the marker. The row is updated by
    // setPrimaryKey itself, with no separate refresh call.
    EXPECT_EQ(column->getListViewItem()->text(0), QStringLiteral("ID  <pk>"));
    // The column's row goes with the column, before the view.
    delete table;
    table = nullptr;
}

} // namespace
