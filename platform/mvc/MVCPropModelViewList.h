#pragma once

#include "PMMVCExport.h"

#include "MVCModel.h"
#include "VTLPropWidget.h"

#include <QPointer>

class QTreeWidget;

// A read-only list of objects, one row each with its icon, name, schema and
// class; the "Used By" page. It applies nothing.
class PMMVC_EXPORT MVCPropModelViewList : public VTLPropWidget {
    Q_OBJECT

public:
    MVCPropModelViewList(ModelList objects, QWidget* parent);
    // The objects that use the object.
    MVCPropModelViewList(MVCModel* object, QWidget* parent);
    ~MVCPropModelViewList() override;

    QTreeWidget* getListView() const { return plistView; }
    // The object shown in the row, or null (also once it is deleted).
    MVCModel* getModel(int row) const;

private:
    void doFill(ModelList const& objects);

    QTreeWidget* plistView;
    // The row's object; null once it is deleted.
    QList<QPointer<MVCModel>> listObjects;
};
