/*
 * Checks a properties page of script and create options against a test model: which rows it
 * offers, how its boxes mirror the model, and when edits flow back. Most tests set up the model
 * first, build the page on it, read the two-column table through rows() and let slotApply() carry
 * the ticks back. Column widths take a second path through the persistent settings: they are
 * written when a page is destroyed and read when the next one is built, so the fixture clears them
 * beforehand. The last two tests drive the sheet class directly, without a page.
 */
#include "PMPropCreateDatabase.h"

#include "Diagnostics.h"
#include "PMFlags.h"
#include "PropsSupport.h"
#include "VTLPropertySheet.h"
#include "VTLSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>

#include <memory>

namespace {

struct Row {
    QString caption;
    QCheckBox* box;
};

// Pairs the caption in column 0 with the widget in column 1. A cell whose widget is missing or is
// no check box gives a null box, while column 0 must hold an item in every row, as its text is
// read without a test. The boxes stay owned by the page's table, so the list must not be used once
// the page is gone.
QList<Row> rows(PMPropCreateDatabase const& page)
{
    QList<Row> list;
    VTLPropertySheet* sheet = page.getTable();
    for (int row = 0; row < sheet->rowCount(); ++row)
        list.append({sheet->item(row, 0)->text(), qobject_cast<QCheckBox*>(sheet->cellWidget(row, 1))});
    return list;
}

// Spelled out in full and not built with getWidthKey(), so that a change of the key format, which
// would orphan the widths already stored, makes the tests fail.
QString const widthKey0 = QStringLiteral("/Vantorel/PMPropCreateDatabase/Col0/Width");
QString const widthKey1 = QStringLiteral("/Vantorel/PMPropCreateDatabase/Col1/Width");

class PropCreateDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widths outlive the page that stored them. Without the removal, a page would start with
        // the widths left by an earlier test and not with its own defaults.
        VTLSettings::removeEntry(widthKey0);
        VTLSettings::removeEntry(widthKey1);
        VTLSettings::reset();
    }
};

TEST_F(PropCreateDatabaseTest, RowsFollowTheCommentFeature)
{
    QString const tipComments =
        QStringLiteral("check this if you want the descriptions to be attached as comments to the database objects");
    QString const tipScript = QStringLiteral("check this if you want to have comments automatically added to\nthe "
                                             "script - some data sources (i.e. DB2) do not accept comments");
    QString const tipKeys = QStringLiteral("Foreign Key definition should be created after table definition");
    struct Case {
        unsigned int features;
        QStringList captions;
        QStringList tips;
    };
    // The feature adds a row at the top, so the other rows move down by one: "Create script
    // comments" is row 1 with the feature and row 0 without it. Tests that address a row by number
    // depend on this.
    Case const cases[] = {
        {PMFlags::FeatureComments,
         {"Store descriptions in database", "Create script comments", "Include FK outside table definition"},
         {tipComments, tipScript, tipKeys}},
        {0, {"Create script comments", "Include FK outside table definition"}, {tipScript, tipKeys}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.captions.size());
        propstest::FeatureModel model(c.features);
        PMPropCreateDatabase page(nullptr, &model);
        VTLPropertySheet* sheet = page.getTable();
        EXPECT_EQ(sheet->columnCount(), 2);
        EXPECT_EQ(sheet->horizontalHeaderItem(0)->text(), QStringLiteral("Property"));
        EXPECT_EQ(sheet->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
        EXPECT_EQ(sheet->selectionMode(), QAbstractItemView::NoSelection);
        EXPECT_FALSE(sheet->verticalHeader()->isVisible());
        QList<Row> shown = rows(page);
        // Has to be fatal, because the loop below uses the row number as an index into the
        // expected captions and tips.
        ASSERT_EQ(shown.size(), c.captions.size());
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].caption, c.captions[i]);
            ASSERT_NE(shown[i].box, nullptr);
            EXPECT_EQ(shown[i].box->toolTip(), c.tips[i]);
            EXPECT_TRUE(shown[i].box->text().isEmpty());
            EXPECT_FALSE(sheet->item(i, 0)->flags() & Qt::ItemIsEditable);
        }
    }
}

TEST_F(PropCreateDatabaseTest, BoxesShowTheModelsOptions)
{
    struct Case {
        bool comments;
        bool scriptComments;
        unsigned int options;
    };
    // The third box stands for the bit of value 8 alone. 0x08 sets just that bit, and 0x37 sets
    // the five other low bits, so a page that tested for any non-zero value would tick the box
    // wrongly in the second case.
    Case const cases[] = {{true, false, 0x08}, {false, true, 0x37}, {true, true, 0x3F}, {false, false, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.options);
        propstest::FeatureModel model(PMFlags::FeatureComments);
        model.setScriptCreateComments(c.comments);
        model.setScriptCreateScriptComments(c.scriptComments);
        model.setCreateOption(c.options);
        PMPropCreateDatabase page(nullptr, &model);
        QList<Row> shown = rows(page);
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[0].box->isChecked(), c.comments);
        EXPECT_EQ(shown[1].box->isChecked(), c.scriptComments);
        EXPECT_EQ(shown[2].box->isChecked(), (c.options & 0x08) != 0);
    }
}

// The options change in the model on apply and never when the page is only
// destroyed, so that a cancelled dialog leaves them as they were.
TEST_F(PropCreateDatabaseTest, OptionsAreWrittenOnApplyOnly)
{
    for (bool apply : {false, true}) {
        SCOPED_TRACE(apply);
        propstest::FeatureModel model(PMFlags::FeatureComments);
        model.setScriptCreateComments(false);
        model.setScriptCreateScriptComments(true);
        model.setCreateOption(0x3F);
        {
            // The inner scope destroys the page before the model is checked, so a write made by
            // the destructor would show up as well.
            PMPropCreateDatabase page(nullptr, &model);
            QList<Row> shown = rows(page);
            // The boxes start as off, on, on, and each is turned to its opposite. So every option
            // has a visible change to write: with apply the switches become true and false, and
            // 0x3F loses the 8 and becomes 0x37.
            shown[0].box->setChecked(true);
            shown[1].box->setChecked(false);
            shown[2].box->setChecked(false);
            if (apply)
                page.slotApply();
        }
        EXPECT_EQ(model.getScriptCreateComments(), apply);
        EXPECT_EQ(model.getScriptCreateScriptComments(), !apply);
        // Only the bit of value 8 follows its box.
        EXPECT_EQ(model.getCreateOption(), apply ? 0x37u : 0x3Fu);
    }
}

TEST_F(PropCreateDatabaseTest, TickingForeignKeysSetsOnlyItsBit)
{
    propstest::FeatureModel model(0);
    // 0x31 has the bit of value 8 clear and others set, so ticking must give 0x31 + 0x08 = 0x39.
    // Without the comment feature the foreign key box is in row 1.
    model.setCreateOption(0x31);
    PMPropCreateDatabase page(nullptr, &model);
    rows(page)[1].box->setChecked(true);
    page.slotApply();
    EXPECT_EQ(model.getCreateOption(), 0x39u);
}

TEST_F(PropCreateDatabaseTest, WithoutCommentSupportTheCommentSwitchStays)
{
    // Both start values are needed: a page that wrote a fixed value for its absent row would still
    // pass with one of them.
    for (bool before : {false, true}) {
        propstest::FeatureModel model(0);
        model.setScriptCreateComments(before);
        PMPropCreateDatabase page(nullptr, &model);
        page.slotApply();
        EXPECT_EQ(model.getScriptCreateComments(), before);
    }
}

TEST_F(PropCreateDatabaseTest, ColumnWidthsAreStoredUnderThePagesClassName)
{
    propstest::FeatureModel model(0);
    int defaults[2];
    {
        // The scope ends the page's life, which is what stores the widths; they are noted first,
        // as the table dies with the page.
        PMPropCreateDatabase page(nullptr, &model);
        defaults[0] = page.getTable()->columnWidth(0);
        defaults[1] = page.getTable()->columnWidth(1);
        // Without stored widths the labels are shown whole.
        QString const longest = QStringLiteral("Include FK outside table definition");
        EXPECT_GE(defaults[0], page.getTable()->fontMetrics().horizontalAdvance(longest));
    }
    // Closing a page without stored widths stores the widths it had.
    VTLSettings::reset();
    // The fallback of -1 cannot be a column width, so a missing entry fails the comparison.
    EXPECT_EQ(VTLSettings::readNumEntry(widthKey0, -1), defaults[0]);
    EXPECT_EQ(VTLSettings::readNumEntry(widthKey1, -1), defaults[1]);
    {
        // These widths replace the ones stored by the first page, and the next page must come up
        // with them and not with its defaults.
        PMPropCreateDatabase page(nullptr, &model);
        page.getTable()->setColumnWidth(0, 217);
        page.getTable()->setColumnWidth(1, 43);
    }
    VTLSettings::reset();
    PMPropCreateDatabase page(nullptr, &model);
    EXPECT_EQ(page.getTable()->columnWidth(0), 217);
    EXPECT_EQ(page.getTable()->columnWidth(1), 43);
}

TEST_F(PropCreateDatabaseTest, NoModelGivesAnEmptyPageAndAMessage)
{
    // Captures over the page's whole life: construction, apply and destruction together may give
    // one message.
    Diagnostics::Capture capture;
    {
        PMPropCreateDatabase page(nullptr, nullptr);
        EXPECT_EQ(page.getTable()->rowCount(), 0);
        page.slotApply();
    }
    EXPECT_EQ(capture.texts().size(), 1);
}

TEST(PropertySheetTest, WidthKeysNameTheClassAndColumn)
{
    struct Case {
        char const* className;
        int column;
        char const* key;
    };
    Case const cases[] = {
        {"PMPropCreateDatabase", 0, "/Vantorel/PMPropCreateDatabase/Col0/Width"},
        {"PMPropCreateDatabase", 1, "/Vantorel/PMPropCreateDatabase/Col1/Width"},
        {"PMPropColumnChecks", 1, "/Vantorel/PMPropColumnChecks/Col1/Width"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(VTLPropertySheet::getWidthKey(QString::fromLatin1(c.className), c.column), QString::fromLatin1(c.key));
}

TEST(PropertySheetTest, TwoPagesKeepTheirOwnWidths)
{
    QString const a = QStringLiteral("SheetPageA");
    QString const b = QStringLiteral("SheetPageB");
    {
        // One sheet writes under both names, so the name passed in is what keeps the widths apart.
        // Both entries are written before they are read, so values left by an earlier run do not
        // matter.
        VTLPropertySheet sheet(1, nullptr);
        sheet.setColumnWidth(0, 150);
        sheet.doWriteWidths(a);
        sheet.setColumnWidth(0, 60);
        sheet.doWriteWidths(b);
    }
    VTLPropertySheet sheetA(1, nullptr);
    sheetA.doReadWidths(a);
    VTLPropertySheet sheetB(1, nullptr);
    sheetB.doReadWidths(b);
    EXPECT_EQ(sheetA.columnWidth(0), 150);
    EXPECT_EQ(sheetB.columnWidth(0), 60);
}

} // namespace
