#pragma once

#include "PMCoreExport.h"

namespace kore {

// Base of every plug-in interface the application loads.
class PMCORE_EXPORT Interface {
public:
    virtual ~Interface();
};

} // namespace kore
