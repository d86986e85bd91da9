#pragma once
// The weekly schedule gate of a pickup: a mailbox whose schedule is switched on is collected
// only within its allowed hours. A collect-all pass skips it silently outside them; a pickup of
// that one mailbox asks first, except in the first-run guide's test pickup.

#include <QString>

namespace engine {

class EngineHost;
struct EngineState;
struct PickupRun;

// True when the mailbox must not be collected now: its schedule file exists and does not allow
// the present hour (the clock is read once). No file: false.
bool IsMailboxOffSchedule(const QString& profileFolder, const QString& mailbox);

// True when the pickup goes on. Reads run.bScheduleOn, run.sMailbox and run.bAll; a refused
// pickup must return at once, doing nothing else for the mailbox.
bool PassesScheduleGate(const PickupRun& run, EngineHost& host, const EngineState& state);

} // namespace engine
