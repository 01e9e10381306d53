#include "PMKey.h"

#include "PMTableBase.h"

PMKey::PMKey(PMTableBase* table) : MVCModel(table, nullptr) {}

PMKey::~PMKey() = default;
