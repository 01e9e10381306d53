#pragma once

#include "PMVTLExport.h"

#include <QStyledItemDelegate>
#include <QTableWidgetItem>

// A grid cell that shows its text as rich text. Making one installs the
// rich-text delegate on its grid; other cells of the grid paint as before.
class PMVTL_EXPORT VTLRichTextTableItem : public QTableWidgetItem {
public:
    // The role that holds the rich text.
    static constexpr int RichTextRole = Qt::UserRole + 0x52;

    explicit VTLRichTextTableItem(QTableWidget* table, QString const& text = QString());

    void setRichText(QString const& text);
    QString getRichText() const;
};

// Paints the cells that carry VTLRichTextTableItem::RichTextRole as rich text.
class PMVTL_EXPORT VTLRichTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit VTLRichTextDelegate(QObject* parent);

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;
};
