#pragma once

#include "PMCoreExport.h"

#include <QStringList>

// The assertion service: reports a programming error and returns, so that the
// caller goes on.
class PMCORE_EXPORT ExceptionHandler {
public:
    static void AssertFailed(char const* file, int line, char const* location, char const* expression);
    // The same with the values the caller adds to the report.
    static void AssertFailed(char const* file, int line, char const* location, char const* expression,
                             QStringList const& values);

    // Number of reports since the program started (for tests).
    static int getFailureCount();
};
