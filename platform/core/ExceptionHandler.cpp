#include "ExceptionHandler.h"

#include "Diagnostics.h"

#include <atomic>

namespace {
std::atomic<int> failureCount{0};
}

void ExceptionHandler::AssertFailed(char const* file, int line, char const* location, char const* expression)
{
    ++failureCount;
    Diagnostics::report(Diagnostics::Severity::Error, file, line,
                        QStringLiteral("ASSERT FAILED in %1: %2")
                            .arg(QString::fromUtf8(location ? location : "?"), QString::fromUtf8(expression ? expression : "?")));
}

int ExceptionHandler::getFailureCount()
{
    return failureCount.load();
}
