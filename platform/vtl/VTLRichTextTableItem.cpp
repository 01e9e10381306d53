/*
 * Shows HTML in table cells by pairing an item that stores the markup with a delegate that draws
 * it. setRichText() keeps the markup under its own role and a plain version under the display
 * role. The delegate checks for the markup role to decide between its own drawing and the base
 * class's.
 */
#include "VTLRichTextTableItem.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

VTLRichTextTableItem::VTLRichTextTableItem(QTableWidget* table, QString const& text)
{
    setFlags(flags() & ~Qt::ItemIsEditable);
    setRichText(text);
    // One delegate serves the whole table, so later items reuse it. It replaces any other kind of
    // delegate set for the table, and the table owns it as its parent.
    if (table && !qobject_cast<VTLRichTextDelegate*>(table->itemDelegate()))
        table->setItemDelegate(new VTLRichTextDelegate(table));
}

void VTLRichTextTableItem::setRichText(QString const& text)
{
    setData(RichTextRole, text);
    // The plain text serves sorting, searching and tool tips.
    QTextDocument document;
    document.setHtml(text);
    setData(Qt::DisplayRole, document.toPlainText());
}

QString VTLRichTextTableItem::getRichText() const
{
    return data(RichTextRole).toString();
}

VTLRichTextDelegate::VTLRichTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void VTLRichTextDelegate::paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    QVariant const rich = index.data(VTLRichTextTableItem::RichTextRole);
    if (!rich.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // With the text cleared, the style draws the background, selection and icon but not the plain
    // text, which would otherwise show beneath the rich text.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QTextDocument document;
    document.setDefaultFont(opt.font);
    document.setHtml(rich.toString());
    QRect const area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    painter->save();
    painter->translate(area.topLeft());
    // The painter's origin is now the area's corner, so the clip has to be moved there too.
    painter->setClipRect(area.translated(-area.topLeft()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize VTLRichTextDelegate::sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    QVariant const rich = index.data(VTLRichTextTableItem::RichTextRole);
    if (!rich.isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    QTextDocument document;
    document.setDefaultFont(option.font);
    document.setHtml(rich.toString());
    return document.size().toSize();
}
