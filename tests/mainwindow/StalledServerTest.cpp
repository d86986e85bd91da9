// Servers that stop answering in the middle of a transfer, with the real mail components and
// their real reply time-outs: Stop and Abort end the transfer long before those time-outs
// (a message wholly sent is given a few seconds for the server's reply first), nothing is lost
// or marked done, and the scheduler goes on afterwards.
#include "core/ProfileFiles.h"
#include "engine/CollectMailbox.h"
#include "engine/OutboxRun.h"
#include "platform/TextFile.h"
#include "platform/smtp/CurlSmtpComponent.h"
#include "store/DayNumber.h"
#include "store/LogFileName.h"
#include "store/MessagePaths.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakeOnline.h"
#include "tests/support/HeldStopwatch.h"
#include "tests/support/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <functional>

using namespace testing_support;
using Clock = std::chrono::steady_clock;

namespace {

const QString kMailbox = "home";

class StalledServer : public MainWindowFixture {
protected:
    StalledServer() {
        w.lProfile.setCaption("Fresh");
        w.Initalise();
        EXPECT_EQ(w.RunningCopy.claim(program.path(), "Fresh"),
                  core::SingleInstance::Claim::Claimed);
        w.PCboRun[0].setListIndex(0); // "5 Minutes"
        w.PAct[0].setValue(platform::controls::CheckBox::Checked);
        w.nPickupCount = -1;
        w.PRDelete[2].setValue(true); // sent mail is kept
        profile = core::ProfileFolder();
        QDir().mkpath(profile + kMailbox);
        tray.tips.clear();
    }
    ~StalledServer() override { w.RunningCopy.release(); }

    QString outbox() const { return store::OutboxIndex(profile, core::ProfileName()); }
    void writeComms(const QString& line) {
        platform::writeLines(profile + kMailbox + "/comms.mhd", {line});
    }

    // Plays the run with the pump standing in for the event loop: `whileStalled` runs once, in
    // the first pump at least three seconds after `stalled` first holds, and is when the user
    // presses the button. Gives the time from that press to the run's end.
    Clock::duration runUntilPressed(const std::function<void()>& run,
                                    const std::function<bool()>& stalled,
                                    const std::function<void()>& whileStalled) {
        std::optional<Clock::time_point> since;
        // From the press, the window thread's own time: its waits for a CPU are the machine's.
        std::optional<HeldStopwatch> pressed;
        pump.onPump = [&](int) {
            if (pressed || !stalled()) return;
            if (!since) since = Clock::now();
            if (Clock::now() - *since < std::chrono::seconds(3)) return;
            // Still waiting a few seconds in; the scheduler's ticks meanwhile start nothing.
            EXPECT_TRUE(w.engineState.runGuard.isHeld());
            tray.tips.clear();
            timers.advance(60000);
            EXPECT_TRUE(tray.tips.filter("Picking up mail").isEmpty());
            whileStalled();
            pressed.emplace().start();
        };
        run();
        pump.onPump = nullptr;
        EXPECT_TRUE(pressed) << "the transfer never stalled";
        return pressed ? Clock::duration(std::chrono::milliseconds(pressed->elapsedMs()))
                       : Clock::duration::max();
    }

    // The next scheduled collect-all starts once its minutes are up.
    void expectTheNextScheduledRun() {
        tray.tips.clear();
        for (int minute = 0; minute < 10 && tray.tips.filter("Picking up mail").isEmpty(); ++minute)
            timers.advance(60000);
        EXPECT_EQ(tray.tips.filter("Picking up mail").size(), 1)
            << tray.tips.join('|').toStdString();
        EXPECT_FALSE(w.engineState.runGuard.isHeld());
    }

    QString profile;
    FakeEventPump pump;
    platform::ScopedService<platform::EventPump> usePump{pump};
    FakeOnline online;
    platform::ScopedService<platform::Online> useOnline{online};
};

// Takes the whole message, then never answers its final ".".
QList<ScriptStep> swallowsTheMessage() {
    return {send("220 ready\r\n"),
            expectStart("EHLO "),
            send("250 hi\r\n"),
            expect("MAIL FROM:<me@x.org>\r\n"),
            send("250 ok\r\n"),
            expect("RCPT TO:<ann@x.org>\r\n"),
            send("250 ok\r\n"),
            expect("DATA\r\n"),
            send("354 go on\r\n"),
            skipThrough(".\r\n"),
            stall()};
}

} // namespace

TEST_F(StalledServer, StopOrAbortEndsAStalledSendAndTheMessageStaysToGoAgain) {
    const QString today = QString::number(store::DayNumberToday());
    const QStringList lines = {
        "s1,9,ann@x.org,Me <me@x.org>,me@x.org,,,text,Stalled,01/03/2026,," + today + "," +
            kMailbox,
        "s2,0,bob@x.org,me@x.org,me@x.org,,,text,Went before,01/03/2026,," + today + "," + kMailbox,
        "s3,9,cy@x.org,me@x.org,me@x.org,,,text,Other box,01/03/2026,," + today + ",work"};
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Stop", [&] { w.Toolbar1.click(*w.Toolbar1.button("tbStop")); }},
        {"Abort", [&] { w.hotWindow->Command1_Click(); }},
    };
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        ScriptedServer server(swallowsTheMessage());
        writeComms(
            QStringLiteral("pop.x.org,me,pw,127.0.0.1,0,110,%1,0,1,0,True,,").arg(server.port()));
        platform::writeLines(outbox(), lines);
        platform::writeLines(profile + kMailbox + "/s1.txt", {"The message body"});
        const auto stopping =
            runUntilPressed([&] { engine::ClearOutbox(w, w.engineState, kMailbox, "s1", true); },
                            [&] { return server.received().endsWith("\r\n.\r\n"); }, press);

        // The whole message was out: its reply is awaited a few seconds, no longer.
        EXPECT_LT(stopping,
                  std::chrono::seconds(platform::CurlSmtpComponent::kReplyAfterCancelSeconds + 1));
        EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
        EXPECT_FALSE(w.Toolbar1.button("tbStop")->enabled()); // offered while it sent only
        EXPECT_EQ(platform::readLines(outbox()), lines); // s1 still pending, nothing else changed
        EXPECT_TRUE(w.StatusPanel.text().startsWith("Mail send halted"))
            << w.StatusPanel.text().toStdString();
        const QByteArray log = [&] {
            QFile file(profile + "smtp.log");
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        EXPECT_TRUE(log.contains("Result 20")) << log.toStdString();
        expectTheNextScheduledRun();
    }
}

TEST_F(StalledServer, StopEndsAPickupStalledInTheMiddleOfAMessage) {
    const QByteArray header = "Subject: big\r\n";
    ScriptedServer server({send("+OK POP3 ready\r\n"),
                           expect("CAPA\r\n"),
                           send("+OK\r\nUSER\r\nTOP\r\nUIDL\r\n.\r\n"),
                           expect("USER bob\r\n"),
                           send("+OK\r\n"),
                           expect("PASS s3cret\r\n"),
                           send("+OK logged in\r\n"),
                           expect("NOOP\r\n"),
                           send("+OK\r\n"),
                           expect("STAT\r\n"),
                           send("+OK 1 100\r\n"),
                           expect("LIST\r\n"),
                           send("+OK\r\n1 100\r\n.\r\n"),
                           expect("UIDL\r\n"),
                           send("+OK\r\n1 uid-1\r\n.\r\n"),
                           expect("TOP 1 0\r\n"),
                           send("+OK\r\n" + header + "\r\n.\r\n"),
                           expect("RETR 1\r\n"),
                           send("+OK\r\n" + header + "\r\nthe first half"),
                           stall()});
    writeComms(
        QStringLiteral("127.0.0.1,bob,s3cret,127.0.0.1,1,%1,25,0,1,0,,,").arg(server.port()));
    const auto stopping =
        runUntilPressed([&] { engine::CollectMailbox(w, w.engineState, kMailbox, false); },
                        [&] { return server.received().endsWith("RETR 1\r\n"); },
                        [&] { w.Toolbar1.click(*w.Toolbar1.button("tbStop")); });

    // Without Stop the pickup would wait out the server's 60 s silence; a stop took up to 1.9 s
    // of the window's time beside a busy machine.
    EXPECT_LT(stopping, std::chrono::seconds(6));
    EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    // Nothing half-read was kept, and the message stays on the server for the next pickup.
    EXPECT_FALSE(
        QFile::exists(store::InboxIndex(profile, core::ProfileName())) &&
        !platform::readLines(store::InboxIndex(profile, core::ProfileName())).join("").isEmpty());
    EXPECT_FALSE(server.received().contains("DELE"));
    expectTheNextScheduledRun();
}
