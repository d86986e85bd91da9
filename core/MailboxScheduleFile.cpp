/*
 * Stores a weekly grid of allowed hours as comma-separated text and answers from that text whether
 * a given hour is allowed. Writing goes from the grid through MailboxScheduleLines to the file.
 * Reading has two separate routes: ScheduleAllows judges one field directly, while
 * ReadScheduleGrid builds a whole grid, and the two treat lines of unusual length differently.
 */
#include "core/MailboxScheduleFile.h"

#include "core/Module1.h"
#include "platform/TextFile.h"

namespace core {

namespace {
constexpr int kDays = 7;
constexpr int kHours = 24;
} // namespace

ScheduleGrid FullSchedule() {
    ScheduleGrid grid;
    for (auto& day : grid)
        day.fill(true);
    return grid;
}

bool ScheduleAllows(const QString& path, int day, int hour) {
    if (!FileExists(path)) return true;
    const QStringList lines = platform::readLines(path);
    if (day < 0 || day >= lines.size()) return false;
    const QStringList fields = lines[day].split(u',');
    // The field count is tested before the hour, so on a line of 10 fields even an hour of 30 is
    // allowed.
    if (fields.size() != kHours) return true;
    return hour >= 0 && hour < kHours && !fields[hour].isEmpty();
}

ScheduleGrid ReadScheduleGrid(const QString& path) {
    if (!FileExists(path)) return FullSchedule();
    ScheduleGrid grid{};
    const QStringList lines = platform::readLines(path);
    for (int day = 0; day < kDays && day < lines.size(); ++day) {
        const QStringList fields = lines[day].split(u',');
        if (fields.size() < 3) continue;
        for (int hour = 0; hour < kHours && hour < fields.size(); ++hour)
            grid[day][hour] = !fields[hour].isEmpty();
    }
    return grid;
}

QStringList MailboxScheduleLines(const ScheduleGrid& grid) {
    QStringList lines;
    for (const auto& day : grid) {
        QStringList fields;
        // A day with no hour on becomes 23 commas, which split back into 24 empty fields, so
        // readers do not take the line for damaged.
        for (bool on : day)
            fields.append(on ? QStringLiteral("on") : QString());
        lines.append(fields.join(u','));
    }
    return lines;
}

bool WriteMailboxSchedule(const QString& path, const ScheduleGrid& grid) {
    if (path.isEmpty()) return false;
    return platform::writeLines(path, MailboxScheduleLines(grid));
}

} // namespace core
