#include "PMColumn.h"

#include "PMTableBase.h"

PMColumn::PMColumn(PMTableBase* table, char const* name) : MVCModel(table, name) {}

PMColumn::~PMColumn() = default;
