#pragma once
// The entries of the main window's four option lists, filled at every profile load, and the
// pickup interval of each entry of `PCboRun`. The entry texts are what the user sees and what
// the profile's option file stores.

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

// One option list: the control's name (element 0), its entries in order, and the entry it shows
// before the profile's options are applied.
struct OptionList {
    QString name;
    QStringList entries;
    int defaultIndex = 0;
};

// "0" to "9", "10" to "100" in steps of 10, "200" to "500" in steps of 100: days a copy is kept.
QStringList DeleteDaysEntries();
// "1" to "10", "15" to "50" in steps of 5: days a failed message is retried.
QStringList KeepTryingEntries();

struct PickupInterval {
    QString text;
    qint32 minutes = 0;
};
// "5 Minutes" to "45 Minutes", "1 Hour" to "10 Hours", "15 Hours", "20 Hours", "1 Day" to
// "7 Days".
QList<PickupInterval> PickupIntervals();

// In the order a load fills and selects them: PCboDeleteDays and PCboRDeleteDays ("7"),
// PCboKeepTrying ("1"), PCboRun ("30 Minutes").
QList<OptionList> ProfileOptionLists();

// The minutes of each pickup interval by its position in `PCboRun`, which the scheduler reads
// with the position of the selected entry.
class PickupMinutesTable {
public:
    // Anew, every slot 0.
    void reset() { minutes_.fill(0, PickupIntervals().size()); }
    // Sets slot `index`; an index outside the table changes nothing.
    void set(int index, qint32 minutes);
    // The minutes of slot `index`; 0 where there is no slot (-1: no entry selected).
    qint32 at(int index) const { return minutes_.value(index, 0); }
    int size() const { return static_cast<int>(minutes_.size()); }

private:
    QList<qint32> minutes_;
};

} // namespace core
