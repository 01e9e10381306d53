#pragma once

// Hand-over points the race detector cannot see because they synchronise
// inside uninstrumented Qt code (postEvent, QSemaphore, QThread::wait).
// No-ops in other builds.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PM_TSAN 1
#endif
#endif
#if !defined(PM_TSAN) && defined(__SANITIZE_THREAD__)
#define PM_TSAN 1
#endif

#include <QThread>

#ifdef PM_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
inline void pmHandOver(void const* addr) { __tsan_release(const_cast<void*>(addr)); }
inline void pmTakeOver(void const* addr) { __tsan_acquire(const_cast<void*>(addr)); }
// The thread's own last touches of its object happen inside Qt; its
// finished() signal, sent on the thread, hands the object back.
inline void pmHandOverAtFinish(QThread* thread)
{
    QObject::connect(thread, &QThread::finished, thread, [thread] { pmHandOver(thread); }, Qt::DirectConnection);
}
#else
inline void pmHandOverAtFinish(QThread*) {}
inline void pmHandOver(void const*) {}
inline void pmTakeOver(void const*) {}
#endif
