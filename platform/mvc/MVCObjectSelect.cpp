/*
 * Shows a modal list with one checkable row per non-null object and works out from the check marks
 * which of them were picked.
 */
#include "MVCObjectSelect.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

MVCObjectSelect::MVCObjectSelect(QWidget* parent, ModelList objects) : QDialog(parent), plist(new QListWidget(this))
{
    setModal(true);
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(plist);
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nulls are skipped before either list grows, so row n of plist belongs to listObjects.at(n);
    // for {A, null, B}, B is row 1 in both.
    for (MVCModel* object : objects) {
        if (!object)
            continue;
        QListWidgetItem* item = new QListWidgetItem(object->getIcon(), object->getListViewItemText(), plist);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        listObjects.append(object);
    }
}

MVCObjectSelect::~MVCObjectSelect() = default;

ModelList MVCObjectSelect::getSelected() const
{
    ModelList selected;
    for (int row = 0; row < plist->count(); ++row) {
        // A QPointer turns null when its object is deleted, so a ticked row whose object has gone
        // is left out.
        if (plist->item(row)->checkState() == Qt::Checked && listObjects.at(row))
            selected.append(listObjects.at(row).data());
    }
    return selected;
}
