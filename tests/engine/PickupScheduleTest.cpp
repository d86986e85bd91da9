/*
 * Checks whether a mailbox may be collected at the present hour, first as a plain answer read from
 * the schedule file, then as the gate that acts on that answer. Both tables write day lines,
 * Sunday first with one field per hour, into a fresh folder and set a fake clock. The first varies
 * the file and the time; the second keeps the time at 9:15 on a Monday and varies the run's flags,
 * the guide's stage and the user's answer.
 */
#include "engine/PickupSchedule.h"
#include "engine/EngineState.h"
#include "engine/PickupRun.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using testing_support::FakeClock;
using testing_support::FakeDialogs;
using testing_support::RecordingEngineHost;
using testing_support::TempFolder;

namespace {

const QString kMailbox = "ann@x.org";
const QDate kSunday(2026, 3, 15);
const QDate kMonday(2026, 3, 16);

// A day line with every hour on but `off` (-1: none off), of `fields` fields.
QString dayLine(int off = -1, int fields = 24) {
    // dayLine(9) gives 24 fields with field 9 empty, which closes the hour from 9:00 to 9:59.
    QStringList f(fields, "on");
    if (off >= 0) f[off] = "";
    return f.join(",");
}

// An empty list must give no bytes at all; joining it and adding the line break would write one
// blank line instead.
QByteArray fileOf(const QStringList& lines) {
    return lines.isEmpty() ? QByteArray() : (lines.join("\r\n") + "\r\n").toUtf8();
}

} // namespace

TEST(PickupSchedule, OffScheduleTable) {
    const QString week = dayLine();
    // A missing file closes nothing, but a file without today's line closes the whole day. A line
    // of 25 fields is not applied: its field 5 is empty, yet 5:00 stays open. Only a truly empty
    // field closes an hour; a single space already allows it.
    const struct {
        const char* name;
        std::optional<QStringList> file; // nullopt: no schedule file
        QDateTime now;
        bool off;
    } cases[] = {
        {"no file", std::nullopt, QDateTime(kMonday, QTime(3, 0)), false},
        {"an empty file: no line for today", QStringList(), QDateTime(kSunday, QTime(3, 0)), true},
        {"no line for Monday", QStringList{week}, QDateTime(kMonday, QTime(12, 0)), true},
        {"Sunday's line decides on Sunday", QStringList{week}, QDateTime(kSunday, QTime(12, 0)),
         false},
        {"23 fields", QStringList{week, dayLine(-1, 23)}, QDateTime(kMonday, QTime(22, 0)), false},
        {"25 fields", QStringList{week, dayLine(5, 25)}, QDateTime(kMonday, QTime(5, 0)), false},
        {"empty field at the present hour", QStringList{week, dayLine(9)},
         QDateTime(kMonday, QTime(9, 59)), true},
        {"the hour after it", QStringList{week, dayLine(9)}, QDateTime(kMonday, QTime(10, 0)),
         false},
        {"hour 0", QStringList{dayLine(0)}, QDateTime(kSunday, QTime(0, 0)), true},
        {"hour 23", QStringList{dayLine(23)}, QDateTime(kSunday, QTime(23, 59)), true},
        {"any text allows", QStringList{QString("x," + QStringList(23, " ").join(","))},
         QDateTime(kSunday, QTime(1, 0)), false},
        {"Saturday is line 6", QStringList(7, dayLine(14)),
         QDateTime(QDate(2026, 3, 21), QTime(14, 0)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder profile;
        // No file and an empty file are different cases with opposite answers, hence the optional.
        if (c.file) profile.write(kMailbox + "ADV2.csv", fileOf(*c.file));
        FakeClock clock(c.now);
        ScopedService<platform::Clock> useClock(clock);
        EXPECT_EQ(IsMailboxOffSchedule(profile.path(), kMailbox), c.off);
    }
}

TEST(PickupSchedule, GateSkipsAsksOrGoesOn) {
    // The cases follow from a fixed precedence. A schedule that is off or open lets the pickup go
    // on; outside the hours a collect-all run is skipped without a question, even during the
    // guide's test; a menu pickup goes on unasked in that test, and otherwise the answer decides.
    const struct {
        const char* name;
        bool scheduleOn;
        bool offSchedule;
        bool all;
        bool welcomeTest;
        QList<int> answers;
        bool goesOn;
        bool asked;
    } cases[] = {
        {"schedule switched off: the file is ignored", false, true, true, false, {}, true, false},
        {"on schedule", true, false, false, false, {}, true, false},
        {"collect-all run outside the hours", true, true, true, false, {}, false, false},
        {"collect-all run during the guide's test", true, true, true, true, {}, false, false},
        {"menu pickup in the guide's test stage", true, true, false, true, {}, true, false},
        {"menu pickup answered No", true, true, false, false, {platform::vbNo}, false, true},
        {"menu pickup answered Yes", true, true, false, false, {platform::vbYes}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder profile;
        // All seven lines are alike, so the weekday plays no part; field 9 matches the clock's
        // 9:15.
        profile.write(kMailbox + "ADV2.csv",
                      fileOf(QStringList(7, c.offSchedule ? dayLine(9) : dayLine())));
        FakeClock clock(QDateTime(kMonday, QTime(9, 15)));
        ScopedService<platform::Clock> useClock(clock);
        FakeDialogs dialogs;
        dialogs.messageAnswers = c.answers;
        ScopedService<platform::Dialogs> useDialogs(dialogs);
        RecordingEngineHost host;
        host.profileDir = profile.path();
        PickupRun run;
        run.sMailbox = kMailbox;
        run.bAll = c.all;
        run.bScheduleOn = c.scheduleOn;
        EngineState state;
        state.bWelcome2 = c.welcomeTest;

        EXPECT_EQ(PassesScheduleGate(run, host, state), c.goesOn);
        if (c.asked) {
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_EQ(dialogs.shown[0].text, "Mailbox ann@x.org is NOT scheduled for a collection "
                                             "at this time.\r\n\r\nAre you sure?");
            EXPECT_EQ(dialogs.shown[0].style, platform::vbYesNo + platform::vbExclamation);
            EXPECT_TRUE(dialogs.shown[0].title.isEmpty());
        } else {
            EXPECT_TRUE(dialogs.shown.isEmpty());
        }
        // The gate itself leaves no trace: no status, no window, no file touched.
        EXPECT_TRUE(host.statuses.isEmpty());
        EXPECT_TRUE(host.events.isEmpty());
        // The one file is the schedule written above.
        EXPECT_EQ(QDir(profile.path()).entryList(QDir::Files).size(), 1);
    }
}
