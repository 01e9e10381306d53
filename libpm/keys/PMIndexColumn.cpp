#include "PMIndexColumn.h"

#include "PMIndex.h"

PMIndexColumn::PMIndexColumn(PMIndex* index) : MVCModel(index, nullptr) {}

PMIndexColumn::~PMIndexColumn() = default;
