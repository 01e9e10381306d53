/*
 * Shows names as a checkable list whose ticks live in the list items themselves. getSelected reads
 * them and setSelected writes them by name, and updateItems uses both to carry ticks over a
 * rebuild.
 */
#include "VTLMultiSelect.h"

#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

VTLMultiSelect::VTLMultiSelect(QWidget* parent, QStringList const& names, QPixmap const& icon)
    : QWidget(parent), plist(new QListWidget(this)), pixmap(icon)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plist);
    updateItems(names);
}

VTLMultiSelect::~VTLMultiSelect() = default;

QStringList VTLMultiSelect::getSelected() const
{
    QStringList names;
    for (int row = 0; row < plist->count(); ++row) {
        if (plist->item(row)->checkState() == Qt::Checked)
            names << plist->item(row)->text();
    }
    return names;
}

void VTLMultiSelect::setSelected(QStringList const& names)
{
    // Rows are matched by text: equal names are ticked together, and names not in the list are
    // ignored.
    QSet<QString> const ticked(names.begin(), names.end());
    for (int row = 0; row < plist->count(); ++row) {
        QListWidgetItem* item = plist->item(row);
        item->setCheckState(ticked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void VTLMultiSelect::updateItems(QStringList const& names)
{
    // Must come before clear(), which deletes the items and their ticks. A ticked name missing
    // from the new list is forgotten.
    QStringList const ticked = getSelected();
    plist->clear();
    QIcon const icon(pixmap);
    for (QString const& name : names) {
        QListWidgetItem* item = new QListWidgetItem(icon, name, plist);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    setSelected(ticked);
}
