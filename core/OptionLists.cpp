/*
 * Builds the fixed choices of four option lists and the minutes behind each pickup interval.
 * PickupIntervals is the one source for both the texts of PCboRun and the size of
 * PickupMinutesTable, so a position in the list is also a slot in the table. Inserting or moving
 * an entry shifts these positions, and with them the default indexes below.
 */
#include "core/OptionLists.h"

namespace core {

namespace {

// Both ends are included when the steps reach them. The step must be positive, or the loop would
// not end.
void appendRange(QStringList& entries, int from, int to, int step) {
    for (int n = from; n <= to; n += step)
        entries.append(QString::number(n));
}

// "n Hour" for 1, "n Hours" for more; the same for every unit.
PickupInterval interval(int n, const QString& unit, qint32 minutesEach) {
    const QString text =
        QString::number(n) + u' ' + unit + (n == 1 ? QString() : QStringLiteral("s"));
    // For example, 3 days are 3 * 1440 = 4320 minutes.
    return PickupInterval{text, n * minutesEach};
}

} // namespace

QStringList DeleteDaysEntries() {
    QStringList entries;
    appendRange(entries, 0, 9, 1);
    appendRange(entries, 10, 100, 10);
    appendRange(entries, 200, 500, 100);
    return entries;
}

QStringList KeepTryingEntries() {
    QStringList entries;
    appendRange(entries, 1, 10, 1);
    appendRange(entries, 15, 50, 5);
    return entries;
}

QList<PickupInterval> PickupIntervals() {
    const QString minute = QStringLiteral("Minute");
    const QString hour = QStringLiteral("Hour");
    // The 24 entries stand at fixed positions: minutes at 0 to 4, 1 to 10 hours at 5 to 14, 15 and
    // 20 hours at 15 and 16, days at 17 to 23.
    QList<PickupInterval> intervals;
    for (int n : {5, 10, 15, 30, 45})
        intervals.append(interval(n, minute, 1));
    for (int n = 1; n <= 10; ++n)
        intervals.append(interval(n, hour, 60));
    for (int n : {15, 20})
        intervals.append(interval(n, hour, 60));
    for (int n = 1; n <= 7; ++n)
        intervals.append(interval(n, QStringLiteral("Day"), 1440));
    return intervals;
}

QList<OptionList> ProfileOptionLists() {
    QStringList runEntries;
    for (const PickupInterval& entry : PickupIntervals())
        runEntries.append(entry.text);
    // The last value of each row is a position, not a number of days or minutes: 3 in PCboRun is
    // "30 Minutes", behind 5, 10 and 15.
    return {
        {QStringLiteral("PCboDeleteDays"), DeleteDaysEntries(), 7},
        {QStringLiteral("PCboRDeleteDays"), DeleteDaysEntries(), 7},
        {QStringLiteral("PCboKeepTrying"), KeepTryingEntries(), 0},
        {QStringLiteral("PCboRun"), runEntries, 3},
    };
}

void PickupMinutesTable::set(int index, qint32 minutes) {
    // Before the first reset the table has no slots, so a value set then is dropped.
    if (index >= 0 && index < minutes_.size()) minutes_[index] = minutes;
}

} // namespace core
