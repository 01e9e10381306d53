#pragma once

#include "PMVTLExport.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QListWidget;

// A list of names with check marks, each shown with the icon.
class PMVTL_EXPORT VTLMultiSelect : public QWidget {
    Q_OBJECT

public:
    VTLMultiSelect(QWidget* parent, QStringList const& names, QPixmap const& icon);
    ~VTLMultiSelect() override;

    // The ticked names, in list order.
    QStringList getSelected() const;
    void setSelected(QStringList const& names);
    // Replaces the names; a name that stays keeps its tick.
    void updateItems(QStringList const& names);

    QListWidget* getListWidget() const { return plist; }

private:
    QListWidget* plist;
    QPixmap pixmap;
};
