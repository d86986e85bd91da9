#pragma once
// The options of one filter: eleven fields joined by "," with no separator after the last, held
// as the tag of the filter's name column in the filter list and stored at the end of its line in
// the profile's filter list. Fields 2, 3, 4, 8 and 9 are free text stored through EscapeField;
// the others hold flag words, tested exactly (case counts). An empty field is the default.

#include <QString>

namespace core {

struct FilterOptions {
    static constexpr int FieldCount = 11;

    // Every field as stored (escaped fields still escaped).
    QString NotMatched;         // 0 "True": the filter acts when its rules are NOT met
    QString DoNotForward;       // 1 "True": no forward copy
    QString To;                 // 2 forward addresses
    QString Cc;                 // 3
    QString Bcc;                // 4
    QString StopFurtherFilters; // 5 "1": later filters do not act on a message this one takes
    QString RemoveFromServer;   // 6 "True": remove the message (read only together with field 5)
    QString AutoReply;          // 7 "1": queue an automatic reply
    QString ReplyMessageFile;   // 8 path of the reply message file
    QString ReplyFrom;          // 9 From address of the reply
    QString AllRulesMustMatch;  // 10 "True": all ticked rules must be met, else any one

    // Reads the fields by position after a split at every ",": missing fields are empty, fields
    // after the eleventh are ignored.
    static FilterOptions parse(const QString& text);
    // The eleven fields joined by ",".
    QString text() const;

    bool actsWhenNotMatched() const { return NotMatched == u"True"; }
    bool forwards() const { return DoNotForward != u"True"; }
    bool stopsFurtherFilters() const { return StopFurtherFilters == u"1"; }
    bool removesFromServer() const { return RemoveFromServer == u"True"; }
    bool autoReplies() const { return AutoReply == u"1"; }
    bool needsAllRules() const { return AllRulesMustMatch == u"True"; }

    bool operator==(const FilterOptions&) const = default;
};

} // namespace core
