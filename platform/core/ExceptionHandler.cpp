/*
 * Turns a failed assertion into one error message for Diagnostics and counts it. The short form
 * calls the long one with no values, so each failure is counted once. Nothing is thrown or
 * aborted.
 */
#include "ExceptionHandler.h"

#include "Diagnostics.h"

#include <atomic>

namespace {
std::atomic<int> failureCount{0};
}

void ExceptionHandler::AssertFailed(char const* file, int line, char const* location, char const* expression)
{
    AssertFailed(file, line, location, expression, QStringList());
}

void ExceptionHandler::AssertFailed(char const* file, int line, char const* location, char const* expression,
                                    QStringList const& values)
{
    ++failureCount;
    // Both texts go into one arg call, which replaces them in a single pass. With two chained
    // calls, a %2 inside the location would be taken for the second place.
    QString text = QStringLiteral("ASSERT FAILED in %1: %2")
                       .arg(QString::fromUtf8(location ? location : "?"), QString::fromUtf8(expression ? expression : "?"));
    if (!values.isEmpty())
        text += QStringLiteral(" (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    Diagnostics::report(Diagnostics::Severity::Error, file, line, text);
}

int ExceptionHandler::getFailureCount()
{
    return failureCount.load();
}
