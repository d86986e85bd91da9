#include "store/RecordView.h"

#include "core/Module1.h"

#include <algorithm>

namespace store {

std::optional<RecordView> RecordView::split(QStringView line) {
    RecordView record;
    qsizetype start = 0;
    for (int field = 0; field < MessageRecord::FieldCount; ++field) {
        qsizetype end = line.size();
        if (field + 1 < MessageRecord::FieldCount) {
            end = line.indexOf(u',', start);
            if (end < 0) return std::nullopt; // fewer than 13 fields: no record
        }
        record.fields[size_t(field)] = line.sliced(start, end - start);
        start = end + 1;
    }
    // The last field ends at the next "," when there is one: what follows are the extra fields.
    QStringView& last = record.fields.back();
    if (const qsizetype comma = last.indexOf(u','); comma >= 0) {
        record.extra = last.sliced(comma + 1);
        last.truncate(comma);
    }
    return record;
}

RecordView RecordView::of(const MessageRecord& record) {
    RecordView view;
    for (int field = 0; field < MessageRecord::FieldCount; ++field)
        view.fields[size_t(field)] = record.stored(RecordField(field));
    return view;
}

int RecordView::statusNumber() const {
    bool ok = false;
    const int code = field(RecordField::Status).toInt(&ok);
    return ok ? code : -1;
}

int RecordView::dayNumber() const {
    // A field of a few plain digits, as the program writes it, is its own number; anything
    // else goes through ToNumber.
    const QStringView day = field(RecordField::DayNumber);
    if (!day.isEmpty() && day.size() <= 9 &&
        std::all_of(day.cbegin(), day.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return day.toInt();
    return static_cast<int>(core::ToNumber(day.toString()).toInteger());
}

bool RecordView::isTextFormat() const {
    const QStringView format = field(RecordField::Format);
    return format.isEmpty() || format == u"text";
}

} // namespace store
