#include "options/SizeLimitEntries.h"

namespace options {

QStringList SizeLimitEntries() {
    QStringList entries;
    for (int kb = 10; kb <= 100; kb += 10)
        entries.append(QString::number(kb) + QStringLiteral(" kb"));
    for (int kb = 200; kb <= 900; kb += 100)
        entries.append(QString::number(kb) + QStringLiteral(" kb"));
    // Counted in half megabytes so that no fraction is summed up; QString::number never uses
    // the locale's decimal mark.
    for (int halves = 2; halves <= 20; ++halves)
        entries.append(QString::number(halves / 2.0) + QStringLiteral(" mb"));
    return entries;
}

} // namespace options
