#pragma once
// The memory of the test's own process, as the kernel and the C library count it.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>
#include <malloc.h>

namespace testing_support {

// A figure of /proc/self/status in kB, such as "VmRSS" or "VmHWM".
inline qint64 statusKb(const QByteArray& name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The peak figure ("VmHWM") starts again from the memory resident now.
inline void resetPeak() {
    QFile clear("/proc/self/clear_refs");
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");
}

// The bytes the C library's heap has handed out and not had back, in every thread's arena
// and in mappings of their own.
inline qint64 heapInUseBytes() {
    const struct mallinfo2 heap = ::mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
}

} // namespace testing_support
