/*
 * Checks the widgets for text parts, value lists, ticked names, property sheets and object
 * selection. Each test builds its widget without a parent, drives it through its slots, setters or
 * inner controls, and compares what the getters or the underlying records answer. No event loop is
 * run, so every effect must be in place as soon as the call returns.
 */
#include "MVCObjectSelect.h"
#include "PlatformTestTypes.h"
#include "VTLMultiSelect.h"
#include "VTLProperties.h"
#include "VTLProperty.h"
#include "VTLTextEdit.h"
#include "VTLValueList.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <memory>

namespace {

inline void PrintTo(QStringList const& list, std::ostream* out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

TEST(TextEditTest, PartsAreNumberedInOrderAndKeepTheirEdits)
{
    VTLTextEdit edit(nullptr);
    EXPECT_EQ(edit.addPart(QStringLiteral("Description"), QStringLiteral("first")), 0);
    EXPECT_EQ(edit.addPart(QStringLiteral("Annotation"), QStringLiteral("second")), 1);
    edit.showPart(1);
    EXPECT_EQ(edit.getCurrentPart(), 1);
    edit.showPart(7); // unknown part: ignored
    EXPECT_EQ(edit.getCurrentPart(), 1);
    // Part 1 is the one on show, so this proves that a hidden part can be edited and holds its own
    // text. The blanks show that the text is not trimmed.
    edit.getPartEditor(0)->setPlainText(QStringLiteral("  edited "));
    EXPECT_EQ(edit.getPartText(0), QStringLiteral("  edited "));
    EXPECT_EQ(edit.getPartText(1), QStringLiteral("second"));
    // A number outside 0 to 1 gives a null string, which a caller can tell from the text of a
    // blank part.
    EXPECT_TRUE(edit.getPartText(2).isNull());
    EXPECT_TRUE(edit.getPartText(-1).isNull());
}

TEST(ValueListTest, EditsKeepTheirOrder)
{
    struct Case {
        char const* what;
        std::function<void(VTLValueList&)> act;
        QStringList expected;
    };
    // Rows count from 0. Moving row 2 up swaps c with b and gives a, c, b; the first row cannot go
    // up nor the last one down, and both calls leave the list as it was.
    Case const cases[] = {
        {"unchanged", [](VTLValueList&) {}, {"a", "b", "c"}},
        {"add", [](VTLValueList& l) { l.getLineEdit()->setText("d"); l.slotAdd(); }, {"a", "b", "c", "d"}},
        {"blank is not added", [](VTLValueList& l) { l.getLineEdit()->setText("  "); l.slotAdd(); }, {"a", "b", "c"}},
        {"remove", [](VTLValueList& l) { l.getListWidget()->setCurrentRow(1); l.slotRemove(); }, {"a", "c"}},
        {"up", [](VTLValueList& l) { l.getListWidget()->setCurrentRow(2); l.slotUp(); }, {"a", "c", "b"}},
        {"up at top", [](VTLValueList& l) { l.getListWidget()->setCurrentRow(0); l.slotUp(); }, {"a", "b", "c"}},
        {"down", [](VTLValueList& l) { l.getListWidget()->setCurrentRow(0); l.slotDown(); }, {"b", "a", "c"}},
        {"down at end", [](VTLValueList& l) { l.getListWidget()->setCurrentRow(2); l.slotDown(); }, {"a", "b", "c"}},
        {"edit in place", [](VTLValueList& l) { l.getListWidget()->item(0)->setText("z"); }, {"z", "b", "c"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new list, so no edit carries over to the next one.
        VTLValueList list(QStringList{"a", "b", "c"}, nullptr, "values");
        c.act(list);
        EXPECT_EQ(list.getValues(), c.expected);
    }
}

TEST(MultiSelectTest, TicksSurviveAnUpdateOfTheNames)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    VTLMultiSelect select(nullptr, QStringList{"a", "b", "c"}, icon);
    EXPECT_TRUE(select.getSelected().isEmpty());
    EXPECT_FALSE(select.getListWidget()->item(0)->icon().isNull());
    // The names are given as c, a but come back in the order of the list, a, c.
    select.setSelected(QStringList{"c", "a"});
    EXPECT_EQ(select.getSelected(), (QStringList{"a", "c"}));
    // The tick follows the name, not the row: c moves from row 2 to row 0 and stays ticked, a goes
    // together with its tick, and the new d starts unticked.
    select.updateItems(QStringList{"c", "d", "b"});
    EXPECT_EQ(select.getSelected(), (QStringList{"c"}));
    EXPECT_EQ(select.getListWidget()->count(), 3);
}

TEST(PropertiesTest, AChangedValueReachesItsRecordAtOnce)
{
    VTLProperty rule(VTLProperty::PropertyChoice, QStringLiteral("a table has a key"));
    rule.setChoices({"Error", "Warning", "Information", ""});
    rule.setValue(QStringLiteral("Warning"));
    VTLProperty flag(VTLProperty::PropertyBool, QStringLiteral("flag"));
    flag.setValue(QStringLiteral("false"));
    VTLProperty text(VTLProperty::PropertyText, QStringLiteral("text"));
    text.setValue(QStringLiteral("x"));
    // The sheet works on these very records through the pointers. They are declared before it and
    // so are destroyed after it.
    std::list<VTLProperty*> records{&rule, &flag, &text};

    VTLProperties sheet(&records, nullptr);
    ASSERT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.item(0, 0)->text(), QStringLiteral("a table has a key"));
    EXPECT_FALSE(sheet.item(0, 0)->flags() & Qt::ItemIsEditable);
    // The kind of a record decides its editor: a combo box for a choice, a check box for a bool,
    // and a plain cell for text.
    auto* combo = qobject_cast<QComboBox*>(sheet.cellWidget(0, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Warning"));
    // The empty choice counts as an entry of its own.
    EXPECT_EQ(combo->count(), 4);
    auto* box = qobject_cast<QCheckBox*>(sheet.cellWidget(1, 1));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());

    // Connected after the sheet is filled, so only later changes count. Three edits must give
    // exactly 3, which rules out a second signal for the same change.
    int changes = 0;
    QObject::connect(&sheet, &VTLProperties::propertyChanged, [&changes](VTLProperty*) { ++changes; });
    combo->setCurrentIndex(combo->findText(QStringLiteral("Error")));
    EXPECT_EQ(rule.getValue(), QStringLiteral("Error"));
    box->setChecked(true);
    EXPECT_EQ(flag.getValue(), QStringLiteral("true"));
    sheet.item(2, 1)->setText(QStringLiteral("y"));
    EXPECT_EQ(text.getValue(), QStringLiteral("y"));
    EXPECT_EQ(changes, 3);
    // The rows are 0 to 2, so 3 is the first number past the end and gives null.
    EXPECT_EQ(sheet.getProperty(3), nullptr);
}

TEST(PropertiesTest, NoListGivesAnEmptySheet)
{
    // A null record list is accepted and counts as no records.
    VTLProperties sheet(nullptr, nullptr);
    EXPECT_EQ(sheet.rowCount(), 0);
}

TEST(ObjectSelectTest, AnswersTheTickedObjectsInListOrder)
{
    MVCModel root(nullptr);
    auto* a = new TBase(&root);
    a->setName(QStringLiteral("a"));
    auto* b = new TOther(&root);
    b->setName(QStringLiteral("b"));
    auto* c = new TBase(&root);
    c->setName(QStringLiteral("c"));
    // The null entry gets no row, so four entries make three rows.
    MVCObjectSelect select(nullptr, ModelList{a, b, c, nullptr});
    QListWidget* list = select.getListWidget();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("b"));
    EXPECT_TRUE(select.getSelected().isEmpty());
    // c is ticked before a, yet the answer follows the list order.
    list->item(2)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(select.getSelected(), (ModelList{a, c}));
    // c is still ticked when it is deleted. The widget has to notice and leave it out, as the
    // answer would otherwise hold a dangling pointer.
    delete c;
    EXPECT_EQ(select.getSelected(), (ModelList{a}));
}

} // namespace
