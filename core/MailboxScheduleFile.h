#pragma once
// A mailbox's weekly pickup schedule, <MailboxName>ADV2.csv: 7 lines, Sunday first, of 24
// comma-separated hour fields; "on" allows pickups in that hour, an empty field forbids them.
// Writers always write all 7 lines of 24 fields; readers treat any non-empty field as "on".

#include <QString>
#include <QStringList>
#include <array>

namespace core {

// [day][hour]: day 0 is Sunday, hour 0 is 0:00 to 0:59 local time. True allows pickups.
using ScheduleGrid = std::array<std::array<bool, 24>, 7>;

// Every hour of every day allowed.
ScheduleGrid FullSchedule();

// The engine's test of one hour (day 0 = Sunday). No file: allowed. A file without a line for
// that day: forbidden all day. A line of other than 24 fields counts as damaged: allowed all day.
// Otherwise the hour's field decides.
bool ScheduleAllows(const QString& path, int day, int hour);

// The grid as the advanced setup dialog shows a file: no file, every hour on; otherwise only
// the non-empty fields among the first 24 of the first 7 lines, and a line of fewer than three
// fields leaves its day off.
ScheduleGrid ReadScheduleGrid(const QString& path);

// The 7 lines of a grid: "on" or an empty field per hour, joined by ",".
QStringList MailboxScheduleLines(const ScheduleGrid& grid);

// Replaces the file with the grid's 7 lines. False when nothing could be written.
bool WriteMailboxSchedule(const QString& path, const ScheduleGrid& grid);

} // namespace core
