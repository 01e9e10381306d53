#pragma once

#include "PMCoreExport.h"

#include <QString>
#include <QStringList>

#include <functional>

// The one channel for the libraries' diagnostic messages (unknown XML
// elements, unresolved links, failed assertions, load warnings). The host
// decides where they go; by default they go to standard error.
namespace Diagnostics {

enum class Severity { Debug, Warning, Error };

using Sink = std::function<void(Severity severity, QString const& text)>;

// Directs every later message to sink; an empty sink restores the default.
// Answers the sink that was in place.
PMCORE_EXPORT Sink setSink(Sink sink);

PMCORE_EXPORT void report(Severity severity, QString const& text);

// "[source][line] text", the form of the libraries' own messages.
PMCORE_EXPORT void report(Severity severity, char const* source, int line, QString const& text);

// Messages reported since the program started, per severity (for tests).
PMCORE_EXPORT int getCount(Severity severity);

// Catches every message while it lives and restores the previous sink.
class PMCORE_EXPORT Capture {
public:
    Capture();
    ~Capture();
    Capture(Capture const&) = delete;
    Capture& operator=(Capture const&) = delete;

    QStringList const& texts() const { return listTexts; }
    bool contains(QString const& part) const;

private:
    Sink previous;
    QStringList listTexts;
};

} // namespace Diagnostics
