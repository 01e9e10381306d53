#include "PMIndex.h"

#include "PMTableBase.h"

PMIndex::PMIndex(PMTableBase* table) : MVCModel(table, nullptr) {}

PMIndex::~PMIndex() = default;
