/*
 * Checks the scheduler's step and text functions directly, with plain values and no timer or
 * window. A tick takes its inputs and a count it may change, and returns what to do next; the
 * other functions correct that count or shape the texts for panel, tray and menu.
 */
#include "engine/PickupScheduler.h"

#include <gtest/gtest.h>

using engine::SchedulerInputs;
using engine::SchedulerStep;
using Kind = engine::SchedulerStep::Kind;

namespace {

SchedulerInputs fiveMinutes() {
    SchedulerInputs in;
    in.listIndex = 0;
    in.minutes = 5;
    in.running = true;
    return in;
}

} // namespace

TEST(PickupScheduler, DueCountWaitsForTheSingleInstanceCheck) {
    SchedulerInputs in = fiveMinutes();
    in.instanceChecked = false;
    long count = 5;
    EXPECT_EQ(engine::SchedulerTickStep(in, count).kind, Kind::Nothing);
    EXPECT_EQ(count, 5);
    // Counting towards the interval goes on; only the start waits.
    count = 2;
    EXPECT_EQ(engine::SchedulerTickStep(in, count).kind, Kind::ShowNext);
    EXPECT_EQ(count, 3);
    in.instanceChecked = true;
    // Five reaches the five-minute interval, so the pickup starts and the count returns to 0.
    count = 5;
    const SchedulerStep start = engine::SchedulerTickStep(in, count);
    EXPECT_EQ(start.kind, Kind::StartPickup);
    EXPECT_EQ(start.trayTip, "Vantro: \r\nPicking up mail");
    EXPECT_EQ(count, 0);
}

TEST(PickupScheduler, ForcedTickNeverTakesTheCountBelowZero) {
    // Only a count above zero is lowered.
    for (const auto& [before, after] : {std::pair{-1L, -1L}, {0L, 0L}, {1L, 0L}, {30L, 29L}}) {
        long count = before;
        engine::UndoForcedTickCount(count);
        EXPECT_EQ(count, after) << before;
    }
}

TEST(PickupScheduler, PanelTextDropsLineBreaksAndEveryPrefixWhateverItsCase) {
    // The prefix goes with its trailing space and a line break becomes one space, hence the
    // leading blank.
    EXPECT_EQ(engine::SchedulerPanelText("Vantro: \r\nScheduler Off"), " Scheduler Off");
    EXPECT_EQ(engine::SchedulerPanelText("VANTRO: a\r\nb vantro: c"), "a b c");
    EXPECT_EQ(engine::SchedulerPanelText("Mail pickup completed"), "Mail pickup completed");
    // Only the tray field is cut to 64 characters.
    const QString longTip = QString(70, 'x');
    EXPECT_EQ(engine::TrayTipField(longTip), QString(64, 'x'));
    EXPECT_EQ(engine::SchedulerPanelText(longTip), longTip);
}

TEST(PickupScheduler, TrayItemCaptionSaysTheOppositeOfTheState) {
    EXPECT_EQ(engine::ScheduleMenuCaption(true), "Turn Scheduler Off");
    EXPECT_FALSE(engine::ScheduleMenuTurnsOn(engine::ScheduleMenuCaption(true)));
    EXPECT_TRUE(engine::ScheduleMenuTurnsOn(engine::ScheduleMenuCaption(false)));
}
