#include "ExceptionHandler.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<int> failureCount{0};
}

void ExceptionHandler::AssertFailed(char const* file, int line, char const* location, char const* expression)
{
    ++failureCount;
    std::fprintf(stderr, "[%s][%d] ASSERT FAILED in %s: %s\n", file ? file : "?", line, location ? location : "?",
                 expression ? expression : "?");
    std::fflush(stderr);
}

int ExceptionHandler::getFailureCount()
{
    return failureCount.load();
}
