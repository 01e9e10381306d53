#pragma once

#include "PMExport.h"

#include "VTLPropWidget.h"

class PMModel;
class QCheckBox;
class VTLPropertySheet;

// The "Advanced" page of the create-database dialog: the model's script
// options as a Property/Value sheet of check boxes. The page reads the
// options when built and writes them only in slotApply(), which the dialog
// calls after OK; destroying the page stores its column widths and nothing
// else, so a cancelled dialog leaves the model alone.
class PM_EXPORT PMPropCreateDatabase : public VTLPropWidget {
    Q_OBJECT

public:
    PMPropCreateDatabase(QWidget* parent, PMModel* model);
    ~PMPropCreateDatabase() override;

    VTLPropertySheet* getTable() const { return ptable; }

public Q_SLOTS:
    void slotApply() override;

private:
    PMModel* pmodel;
    VTLPropertySheet* ptable;
    // Null when the database does not support comments.
    QCheckBox* pcheckBoxComments = nullptr;
    QCheckBox* pcheckBoxScriptComments = nullptr;
    QCheckBox* pcheckBoxForeignKeys = nullptr;
};
