#pragma once
// One index line split into its fields as views into the line, for readers that keep little of
// it: a list fill reads every line of an index and copies only what its rows show. The split is
// the one MessageRecord::parse makes.

#include "store/MessageRecord.h"

#include <QStringView>
#include <array>
#include <optional>

namespace store {

struct RecordView {
    std::array<QStringView, MessageRecord::FieldCount> fields;
    // The fields after the 13th, "," between them, when the line has more than 13.
    std::optional<QStringView> extra;

    // nullopt when the line has fewer than 13 fields.
    static std::optional<RecordView> split(QStringView line);
    // Views into a record's fields; its Extra is left out.
    static RecordView of(const MessageRecord& record);

    QStringView field(RecordField which) const { return fields[size_t(which)]; }
    // The status code read as a number (a text that is no number gives -1).
    int statusNumber() const;
    // The DayNumber field through ToNumber: empty or unreadable text counts as 0.
    int dayNumber() const;
    // True when the message is sent from its text file ("text" or empty format).
    bool isTextFormat() const;
};

} // namespace store
