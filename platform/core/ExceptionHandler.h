#pragma once

#include "PMCoreExport.h"

// The assertion service: reports a programming error and returns, so that the
// caller goes on.
class PMCORE_EXPORT ExceptionHandler {
public:
    static void AssertFailed(char const* file, int line, char const* location, char const* expression);

    // Number of reports since the program started (for tests).
    static int getFailureCount();
};
