#include "SQLiteTrigger.h"

#include "PMModel.h"
#include "PMTableBase.h"

SQLiteTrigger::SQLiteTrigger(PMModel* model) : PMTrigger(model) {}

SQLiteTrigger::~SQLiteTrigger() = default;
