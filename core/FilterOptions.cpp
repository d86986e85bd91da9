/*
 * Converts between the eleven named fields and their comma-joined text. Both directions walk the
 * same array of member pointers, so the order is laid down in one place.
 */
#include "core/FilterOptions.h"

#include <QStringList>
#include <array>

namespace core {

namespace {

// The fields in their stored order.
template <typename Options>
auto fieldsOf(Options& o) {
    // The position here is the stored index: moving an entry changes the meaning of files already
    // written. The template gives const pointers for text() and writable ones for parse().
    return std::array{&o.NotMatched,
                      &o.DoNotForward,
                      &o.To,
                      &o.Cc,
                      &o.Bcc,
                      &o.StopFurtherFilters,
                      &o.RemoveFromServer,
                      &o.AutoReply,
                      &o.ReplyMessageFile,
                      &o.ReplyFrom,
                      &o.AllRulesMustMatch};
}

} // namespace

FilterOptions FilterOptions::parse(const QString& text) {
    FilterOptions options;
    const QStringList stored = text.split(u',');
    const auto fields = fieldsOf(options);
    // Stops at the shorter of the two: "True,,x" sets NotMatched and To, and the other nine fields
    // are empty.
    for (size_t i = 0; i < fields.size() && qsizetype(i) < stored.size(); ++i)
        *fields[i] = stored[qsizetype(i)];
    return options;
}

QString FilterOptions::text() const {
    QStringList stored;
    for (const QString* field : fieldsOf(*this))
        stored.append(*field);
    // Default options give ten commas, since empty fields are kept.
    return stored.join(u',');
}

} // namespace core
