#pragma once

#include "PMTrigger.h"

// SQLite's trigger. No meta-object of its own: it is written and found as PMTrigger.
class SQLiteTrigger : public PMTrigger {
public:
    explicit SQLiteTrigger(PMModel* model);
    ~SQLiteTrigger() override;
};
