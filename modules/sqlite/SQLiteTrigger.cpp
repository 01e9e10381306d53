#include "SQLiteTrigger.h"

SQLiteTrigger::SQLiteTrigger(PMModel* model) : PMTrigger(model) {}

SQLiteTrigger::~SQLiteTrigger() = default;
