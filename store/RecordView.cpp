#include "store/RecordView.h"

#include "core/Module1.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace store {

namespace {

// The 12 commas between the fields, and the one after the last field when extra fields follow.
constexpr size_t kCommasWanted = MessageRecord::FieldCount;

// The offsets of the first commas of `line`, at most kCommasWanted; how many it found. Eight
// characters are compared at a time where the processor can: an index read splits every line,
// and a search for each comma costs a call of its own, several times the look at a character.
size_t findCommas(QStringView line, std::array<qsizetype, kCommasWanted>& found) {
    const char16_t* const text = line.utf16();
    const qsizetype n = line.size();
    size_t count = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi16(u',');
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        // Two bits a character: the lower of each pair stands for it.
        unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chars, comma))) & 0x5555u;
        for (; hits != 0; hits &= hits - 1) {
            found[count] = i + std::countr_zero(hits) / 2;
            if (++count == found.size()) return count;
        }
    }
#endif
    for (; i < n; ++i) {
        if (text[i] != u',') continue;
        found[count] = i;
        if (++count == found.size()) return count;
    }
    return count;
}

} // namespace

std::optional<RecordView> RecordView::split(QStringView line) {
    std::array<qsizetype, kCommasWanted> commas;
    const size_t count = findCommas(line, commas);
    if (count + 1 < kCommasWanted) return std::nullopt; // fewer than 13 fields: no record
    RecordView record;
    qsizetype start = 0;
    for (size_t field = 0; field + 1 < record.fields.size(); ++field) {
        record.fields[field] = line.sliced(start, commas[field] - start);
        start = commas[field] + 1;
    }
    if (count < kCommasWanted) {
        record.fields.back() = line.sliced(start);
        return record;
    }
    // The last field ends at the next ",": what follows are the extra fields.
    record.fields.back() = line.sliced(start, commas.back() - start);
    record.extra = line.sliced(commas.back() + 1);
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
    int number = 0;
    const auto plainDigit = [&number](QChar c) {
        if (c < u'0' || c > u'9') return false;
        number = number * 10 + (c.unicode() - u'0');
        return true;
    };
    if (!day.isEmpty() && day.size() <= 9 && std::all_of(day.cbegin(), day.cend(), plainDigit))
        return number;
    return static_cast<int>(core::ToNumber(day.toString()).toInteger());
}

bool RecordView::isTextFormat() const {
    const QStringView format = field(RecordField::Format);
    return format.isEmpty() || format == u"text";
}

} // namespace store
