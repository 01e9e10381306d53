#pragma once

#include "PMExport.h"

class MVCModel;
class QTreeWidgetItem;

// Rows of the dependencies view.
namespace PMDependencyRow {

// A row for object under parent: name, class name, address ("%ld"), object
// id and the icon. With guard, null when the object already stands in the
// row or one of its ancestors (a cycle).
PM_EXPORT QTreeWidgetItem* getDependencyRow(MVCModel* object, QTreeWidgetItem* parent, bool guard);

} // namespace PMDependencyRow
