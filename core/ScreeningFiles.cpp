/*
 * Turns the screening option lines into a mode and an order flag, and reads and writes the plain
 * one-entry-a-line lists; nothing is kept between calls, so each one reads the file as it stands.
 */
#include "core/ScreeningFiles.h"

#include "core/Module1.h"
#include "core/OptionFile.h"
#include "platform/TextFile.h"

#include <cmath>

namespace core {

ScreeningOptions ReadScreeningOptions(const QString& path) {
    ScreeningOptions options;
    for (const QStringList& f : ReadOptionFields(path)) {
        // When several "Ptypes" lines are "True", the last one sets the mode.
        if (f[0] == u"Ptypes" && f[2] == u"True") {
            // An index that is no whole number names no mode: no screening.
            const double index = ToNumber(f[1]).orZero();
            options.ScreenMode = index == std::trunc(index) ? static_cast<int>(index) : -1;
        } else if (f[0] == u"PscreenFirst" && f[1] == u"1" && f[2] == u"True")
            options.ScreenAfterFilters = true;
    }
    return options;
}

bool IsScreenedMailbox(const QString& path, const QString& mailbox) {
    return platform::readLines(path).contains(mailbox);
}

QStringList ReadTypeList(const QString& path) {
    QStringList endings;
    // "*.exe" gives ".exe"; a lone "*" is left out, as it would give an empty ending, which
    // matches every name.
    for (const QString& line : platform::readLines(path))
        if (line.size() > 1) endings.append(line.mid(1));
    return endings;
}

bool WriteScreeningList(const QString& path, const QStringList& entries) {
    QStringList lines;
    for (const QString& entry : entries)
        if (!entry.isEmpty()) lines.append(entry);
    return platform::writeLines(path, lines);
}

} // namespace core
