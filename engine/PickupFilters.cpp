/*
 * Rebuilds a pickup's filters and their rules from the filter list, tying each rule to its filter
 * by number.
 */
#include "engine/PickupFilters.h"

#include "core/Module1.h"
#include "core/RuleFile.h"
#include "engine/EngineHost.h"
#include "engine/PickupRun.h"

namespace engine {

namespace {

bool appliesTo(const core::FilterRecord& row, const QString& mailbox) {
    // The pieces are compared untrimmed: "work,home" names home, but "work, home" holds " home"
    // instead.
    return row.active && row.mailboxList.split(u',').contains(mailbox);
}

} // namespace

void LoadPickupFilters(PickupRun& run, EngineHost& host) {
    ReadScreeningSettings(run, host);
    LoadMailboxFilters(run, host);
}

void LoadMailboxFilters(PickupRun& run, EngineHost& host) {
    // Both lists are emptied together, since old rules would attach to new filters by number.
    run.LoadedFilters.clear();
    run.RuleRows.clear();
    const core::ProfileFiles files = pickupProfileFiles(host);
    for (const core::FilterRecord& row : host.filterRows()) {
        if (!appliesTo(row, run.sMailbox)) continue;
        const QString ruleFile = files.RuleFile(row.name);
        if (!core::FileExists(ruleFile)) continue;
        LoadedFilter filter;
        // The size before the append is the filter's own index: if the second of three has no rule
        // file, the others get 0 and 1.
        filter.FilterNumber = int(run.LoadedFilters.size());
        filter.Name = row.name;
        filter.Options = core::FilterOptions::parse(row.options);
        for (const core::RuleRecord& rule : core::ReadPickupRules(ruleFile))
            run.RuleRows.append({filter.FilterNumber, rule.Kind, rule.Values});
        run.LoadedFilters.append(filter);
    }
}

} // namespace engine
