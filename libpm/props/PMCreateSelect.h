#pragma once

#include "PMExport.h"

#include "MVCModel.h"

#include <QMainWindow>
#include <QTableWidget>
#include <QTableWidgetItem>

// A tick cell of the selection grid standing for one include flag of an
// object. The grid never toggles it itself: the mouse handler does.
class PM_EXPORT PMCreateSelectItem : public QTableWidgetItem {
public:
    PMCreateSelectItem(QTableWidget* table, MVCModel* object, bool state);

    bool isChecked() const;
    void setChecked(bool on);
    MVCModel* getModel() const { return pmodel; }

private:
    MVCModel* pmodel;
};

// The grid: a press on a DROP or CREATE cell of a selected row flips the
// tick and emits valueChanged(row, col); any other press selects as usual.
class PM_EXPORT PMCreateSelectTable : public QTableWidget {
    Q_OBJECT

public:
    PMCreateSelectTable(int numRows, int numCols, QWidget* parent, char const* name);

    // The tick cell at row and column, or null.
    PMCreateSelectItem* getCheckItem(int row, int col) const;
    bool isRowSelected(int row) const;

Q_SIGNALS:
    void valueChanged(int row, int col);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// One page of the create-database dialog: a row per object with its DROP and
// CREATE ticks and its name. The ticks reach the objects only in slotApply().
class PM_EXPORT PMCreateSelect : public QMainWindow {
    Q_OBJECT

public:
    PMCreateSelect(QWidget* parent, ModelList objects);
    ~PMCreateSelect() override;

    PMCreateSelectTable* getTable() const { return ptable; }

public Q_SLOTS:
    void slotApply();
    void doSelectDropAll();
    void doSelectDropNone();
    void doSelectCreateAll();
    void doSelectCreateNone();

private Q_SLOTS:
    void slotValueChanged(int row, int col);
    void slotCheckDrop();
    void slotUncheckDrop();
    void slotCheckCreate();
    void slotUncheckCreate();

private:
    // Sets the column's tick of every row, or of the selected rows only.
    void doSetColumn(int col, bool on, bool selectedOnly);

    PMCreateSelectTable* ptable;
};
