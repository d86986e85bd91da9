#include "platform/ProcessCpu.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <ctime>
#include <unistd.h>

namespace platform {

std::optional<std::chrono::milliseconds> processCpuTime(qint64 pid) {
    if (pid <= 0) return std::nullopt;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray stat = file.readAll();
    // The name in parentheses may hold blanks and parentheses itself: the fields that follow
    // start after its last ")". utime and stime are the 14th and 15th fields of the line.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) return std::nullopt;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    if (fields.size() < 13) return std::nullopt;
    bool userRead = false, systemRead = false;
    const qint64 ticks = fields[11].toLongLong(&userRead) + fields[12].toLongLong(&systemRead);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!userRead || !systemRead || perSecond <= 0) return std::nullopt;
    return std::chrono::milliseconds(ticks * 1000 / perSecond);
}

std::chrono::microseconds threadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::microseconds>(
                                                  std::chrono::nanoseconds(now.tv_nsec));
}

} // namespace platform
