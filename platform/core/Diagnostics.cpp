/*
 * Counts each message by severity and passes it to the current sink, or to standard error when
 * none is set. The sink is shared by the whole process and guarded by one mutex, while the counts
 * are atomic and need no lock. Capture builds on setSink, putting its own sink in place and giving
 * the old one back.
 */
#include "Diagnostics.h"

#include <QMutex>
#include <QStringList>

#include <atomic>
#include <cstdio>

namespace Diagnostics {

namespace {

QMutex& sinkMutex()
{
    // Made on first use, so a report from another file's static initialiser already finds it
    // constructed.
    static QMutex mutex;
    return mutex;
}

Sink& currentSink()
{
    static Sink sink;
    return sink;
}

std::atomic<int> counts[3];

void writeDefault(QString const& text)
{
    QByteArray const bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace

Sink setSink(Sink sink)
{
    QMutexLocker lock(&sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void report(Severity severity, QString const& text)
{
    ++counts[int(severity)];
    // The sink is copied under the lock and called after it is released. A sink that itself
    // reports or calls setSink would otherwise deadlock on the mutex.
    Sink sink;
    {
        QMutexLocker lock(&sinkMutex());
        sink = currentSink();
    }
    if (sink)
        sink(severity, text);
    else
        writeDefault(text);
}

void report(Severity severity, char const* source, int line, QString const& text)
{
    report(severity, QLatin1Char('[') + QString::fromUtf8(source ? source : "?") + QStringLiteral("][") +
                         QString::number(line) + QStringLiteral("] ") + text);
}

int getCount(Severity severity)
{
    return counts[int(severity)].load();
}

Capture::Capture()
{
    previous = setSink([this](Severity, QString const& text) { listTexts.append(text); });
}

Capture::~Capture()
{
    // Captures must end in the reverse order of their creation, since each puts back the sink it
    // found.
    setSink(std::move(previous));
}

bool Capture::contains(QString const& part) const
{
    for (QString const& text : listTexts)
        if (text.contains(part))
            return true;
    return false;
}

} // namespace Diagnostics
