#pragma once

#include "PMMVCExport.h"

#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class MVCModel;

// The object tree: a tree widget whose items stand for objects.
class PMMVC_EXPORT MVCControllerListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit MVCControllerListView(QWidget* parent = nullptr);
};

// An entry of the object tree standing for one object.
class PMMVC_EXPORT MVCControllerListViewItem : public QTreeWidgetItem {
public:
    MVCControllerListViewItem(MVCModel* object, MVCControllerListViewItem* parent);
    MVCControllerListViewItem(MVCModel* object, MVCControllerListView* view);
    ~MVCControllerListViewItem() override;

    MVCModel* getModel() const;
    // Text and icon of column 0 from the object.
    void doRefresh();

private:
    QPointer<MVCModel> pmodel;
};
