#pragma once

#include "PMMVCExport.h"

#include "MVCModel.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QTableWidget;
class QToolBar;

// A list page: a grid of one row per object and a tool bar with new, edit,
// delete, up and down. The rows are the owner's objects of a class at any
// depth, or (uses) the objects of that class that the owner uses. Column 0
// belongs to the page (the object's icon and name, read-only); a subclass
// adds its own columns from 1 and writes a row back in doRowGet(), which the
// page calls as soon as a cell of the row is edited.
class PMMVC_EXPORT MVCPropTable : public QMainWindow {
    Q_OBJECT

public:
    enum enumButtons { ButtonNew = 0, ButtonEdit, ButtonDelete, ButtonUp, ButtonDown };

    MVCPropTable(MVCModel* owner, QString const& className, QWidget* parent, bool uses);
    ~MVCPropTable() override;

    MVCModel* getOwner() const { return powner; }
    QString const& getClassName() const { return stringClassName; }
    bool getUses() const { return bUses; }
    QTableWidget* getTable() const { return ptable; }
    QAction* getButton(enumButtons button) const;
    void setButtonVisible(enumButtons button, bool visible);

public Q_SLOTS:
    // Enables the buttons that need a row when one is selected.
    virtual void doStabalize();
    // Fills every row anew.
    virtual void doTableSet();
    virtual void slotNew();
    // Shows the selected object's dialog and shows the row again.
    virtual void slotEdit();
    // Deletes the selected row and its object.
    virtual void slotDelete();
    // Move the selected row one up or down in the grid.
    virtual void slotUp();
    virtual void slotDown();
    virtual void slotValueChanged(int row, int col);
    virtual void slotApply();

public:
    // The row's object, or null (also once it is deleted).
    virtual MVCModel* getModel(int row);
    // The current row when it is selected, else -1.
    virtual int getRowNumStrict();
    // The current row, selected or not; -1 when there is none.
    virtual int getRowNumNotStrict();
    virtual void doInit();
    // Adds a row for the object; select makes it the current, selected row.
    virtual void doRowAppend(MVCModel* object, bool select);
    // Writes the row's cells into the object (nothing in the base).
    virtual void doRowGet(int row, MVCModel* object);
    // Shows the object in the row (the base fills column 0).
    virtual void doRowSet(int row, MVCModel* object);

protected:
    // The objects listed, in order.
    ModelList getObjects() const;
    // Swaps two rows of the grid, cells and objects.
    void doRowsSwap(int first, int second);

    MVCModel* powner;
    QString stringClassName;
    bool bUses;
    QTableWidget* ptable;
    QToolBar* ptoolBar;
    QAction* pbuttons[5] = {};
    // Set while the page writes cells itself, so that no edit is reported.
    int nFilling = 0;

private:
    QList<QPointer<MVCModel>> listRows;
};
