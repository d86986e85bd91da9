#pragma once
// The filters of one pickup: the active filters whose mailbox list names the mailbox being
// collected, each with its ticked rules, loaded once before the connect; and the matching of
// every new message against them, once its files are written.

#include "core/FilterOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace engine {

class EngineHost;
struct PickupRun;
struct ReceivedMessage;

// A filter loaded for this pickup.
struct LoadedFilter {
    // Its place among the filters loaded for this pickup (not among the rows of the filter
    // list), from 0: the number in front of "fw" and "au" in the ids of its copies.
    int FilterNumber = 0;
    QString Name;
    core::FilterOptions Options;
    // Per message: the filter acts on it (after NOT mode and the stop pass), and why it met the
    // filter: reason lines, each preceded by CR LF.
    bool bMatched = false;
    QString ForwardReason;
};

// A ticked rule of a loaded filter.
struct RuleRow {
    int FilterNumber = 0;
    QString Kind;       // the kind's text as stored
    QStringList Values; // as stored (escaped); empty ones are no value
};

// Step 6 and 7 of a pickup, in that order: ReadScreeningSettings, then LoadMailboxFilters.
void LoadPickupFilters(PickupRun& run, EngineHost& host);

// Fills run.LoadedFilters and run.RuleRows afresh from the filter list's rows as they stand now
// (EngineHost::filterRows): in list order every ticked row whose mailbox list has an element
// equal to run.sMailbox (as stored, case counts) and whose rule file exists; a filter without a
// rule file is left out and takes no number. Rules as core::ReadPickupRules keeps them.
void LoadMailboxFilters(PickupRun& run, EngineHost& host);

// Matches the message against the loaded filters: the rows in order (ANY or ALL mode per
// filter), then NOT mode, then the stop pass. Leaves bMatched and ForwardReason on every loaded
// filter, sets message.bStoppedByFilter when a matched filter stops the ones after it and then
// run.bDeleteThis from that filter's remove option. Reads the header object (run.oHeader) and
// the downloaded message with its format.
void MatchFilters(PickupRun& run, ReceivedMessage& message);

// No loaded filter matches: for a message whose filters are skipped.
void ClearFilterResults(PickupRun& run);

} // namespace engine
