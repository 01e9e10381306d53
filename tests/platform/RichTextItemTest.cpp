/*
 * Checks that a table item holding markup installs a delegate on its table, and that this delegate
 * measures and paints the cell as rich text. The item answers plain text through text() and keeps
 * the markup for getRichText().
 */
#include "VTLRichTextTableItem.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTableWidget>

namespace {

TEST(RichTextItemTest, CellsShowTheirMarkupAsRichText)
{
    QTableWidget table(2, 1);
    auto* item = new VTLRichTextTableItem(&table, QStringLiteral("<b>bold</b> and plain"));
    table.setItem(0, 0, item);
    table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("<b>kept</b>")));
    auto* delegate = qobject_cast<VTLRichTextDelegate*>(table.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // A second item keeps the grid's delegate.
    table.setItem(1, 0, new VTLRichTextTableItem(&table, QStringLiteral("<i>x</i>")));
    EXPECT_EQ(table.itemDelegate(), delegate);

    EXPECT_EQ(item->text(), QStringLiteral("bold and plain"));
    EXPECT_EQ(item->getRichText(), QStringLiteral("<b>bold</b> and plain"));
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);

    // The markup is not painted as text: the rich cell is narrower than the
    // same markup shown plain.
    QStyleOptionViewItem option;
    option.font = table.font();
    QSize const rich = delegate->sizeHint(option, table.model()->index(0, 0));
    QTableWidget plain(1, 1);
    plain.setItem(0, 0, new QTableWidgetItem(QStringLiteral("<b>bold</b> and plain")));
    QSize const shown = plain.itemDelegate()->sizeHint(option, plain.model()->index(0, 0));
    // Both hints use the same font, so the width depends on the characters shown: 14 for the rich
    // cell against 21 with the tags.
    EXPECT_LT(rich.width(), shown.width());
    EXPECT_GT(rich.height(), 0);

    table.resize(300, 120);
    // grab() renders the table at once, which runs the delegate's painting without a visible
    // window.
    QImage image = table.grab().toImage();
    EXPECT_FALSE(image.isNull());
}

} // namespace
