#pragma once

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
Sink setSink(Sink sink);

void report(Severity severity, QString const& text);

// "[source][line] text", the form of the libraries' own messages.
void report(Severity severity, char const* source, int line, QString const& text);

// Messages reported since the program started, per severity (for tests).
int getCount(Severity severity);

// Catches every message while it lives and restores the previous sink.
class Capture {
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
