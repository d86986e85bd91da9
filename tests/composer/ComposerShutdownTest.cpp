// The program ending while the composer holds what the user typed: it is kept as one draft in
// Mail Out, with no question and no box, however the end comes.
#include "engine/ErrorLog.h"
#include "engine/OutboxRun.h"
#include "platform/StopSignals.h"
#include "platform/smtp/SmtpResultCode.h"
#include "store/DayNumber.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FakeSmtp.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <csignal>
#include <functional>
#include <tuple>

using namespace testing_support;

namespace {

enum class End { Sigterm, TwoSigterms, Exit, SigtermDuringPickup };
enum class Opened { Forward, EditOfADraft };

class ComposerShutdown : public ComposerOpenFixture {
protected:
    // The composer opened on a message and given an address and a text, as a user types them.
    void openAndType(Opened opened) {
        if (opened == Opened::Forward) {
            addMessage(store::kMailIn, kReceived);
            w.ForwardMessage();
        } else {
            write(index(), platform::encodeLine(kDraft));
            addMessage(store::kMailOut, kDraft);
            w.EditMessage();
        }
        composer.txtTo.setText("zoe@example.org");
        editor.html = "<p>typed text</p>";
        ASSERT_TRUE(composer.bChanged);
    }

    // Lets the event loop run until `done`, for 10 seconds at most.
    static bool runLoopUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(kBackstopMs);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // `count` stops sent to the process, taken by its event loop as the program takes them,
    // until the shutdown has run (it has set StopMail). The handlers go before anything else is
    // looked at: a second stop leaves the shutdown only its grace.
    void stopBySignals(int count, const std::function<void()>& inside = {}) {
        platform::StopSignals stops;
        ASSERT_TRUE(stops.installed());
        QObject::connect(&stops, &platform::StopSignals::stopRequested, &w, [this] { w.close(); });
        if (inside) {
            inside();
        } else {
            for (int k = 0; k < count; ++k)
                std::raise(SIGTERM);
            EXPECT_TRUE(runLoopUntil([this] { return w.StopMail; }));
        }
    }

    // The program ended during a pickup's download, which lets events through as it goes.
    void stopDuringPickup() {
        FakePop3Server server;
        server.addMessage("Subject: one\r\n\r\nbody\r\n", "uid-1");
        w.engineState.POP3 = std::make_unique<FakePop3Session>(server);
        platform::pop3::Pop3Session& session = *w.engineState.POP3;
        bool downloading = false;
        server.onEvent = [&](FakePop3Session&, int, int, int) {
            if (!downloading || w.StopMail) return;
            std::raise(SIGTERM);
            EXPECT_TRUE(runLoopUntil([this] { return w.StopMail; }));
        };
        ASSERT_EQ(session.Connect(), 0);
        ASSERT_EQ(session.DownloadHeaders(), 0);
        downloading = true;
        stopBySignals(1, [&] { session.DownloadMessage(1); });
        EXPECT_TRUE(server.calls.contains("Abort"));
        w.engineState.POP3.reset();
    }

    void endBy(End how) {
        switch (how) {
        case End::Sigterm:
            return stopBySignals(1);
        case End::TwoSigterms:
            return stopBySignals(2);
        case End::Exit:
            return w.Command2_Click();
        case End::SigtermDuringPickup:
            return stopDuringPickup();
        }
    }

    QStringList indexLines() const { return platform::readLines(index()); }
    static QStringList programFolderCopies(const QString& folder) {
        return QDir(folder).entryList({"temp*.htm", "temp*.txt"}, QDir::Files);
    }
};

class ShutdownWithTypedText : public ComposerShutdown,
                              public testing::WithParamInterface<std::tuple<Opened, End>> {};

} // namespace

TEST_P(ShutdownWithTypedText, KeepTheTypedMessageAsOneDraftAndAskNothing) {
    const auto [opened, how] = GetParam();
    openAndType(opened);
    ASSERT_EQ(programFolderCopies(program.path()).size(), 1);
    endBy(how);

    EXPECT_EQ(end.calls, 1);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join(" | ").toStdString();
    const QStringList lines = indexLines();
    ASSERT_EQ(lines.size(), 1) << lines.join("\n").toStdString();
    const std::optional<store::MessageRecord> draft = store::MessageRecord::parse(lines[0]);
    ASSERT_TRUE(draft);
    // An edit is stored under its own Id, in place; a forward under a new one.
    EXPECT_EQ(draft->Id, opened == Opened::Forward ? "m11" : "d1");
    EXPECT_EQ(draft->Status, "5");
    EXPECT_EQ(draft->To, "zoe@example.org");
    EXPECT_EQ(read(store::MessageBodyFile(profile(), *draft)), "<p>typed text</p>\r\n");
    EXPECT_FALSE(composer.bChanged);
    // The working copies go afterwards, as ever.
    EXPECT_EQ(programFolderCopies(program.path()), QStringList());
}

std::string rowName(const testing::TestParamInfo<std::tuple<Opened, End>>& info) {
    static const char* const ends[] = {"Sigterm", "TwoSigterms", "Exit", "SigtermDuringAPickup"};
    return std::string(std::get<0>(info.param) == Opened::Forward ? "Forward" : "Edit") +
           "EndedBy" + ends[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(ForwardAndEdit, ShutdownWithTypedText,
                         testing::Combine(testing::Values(Opened::Forward, Opened::EditOfADraft),
                                          testing::Values(End::Sigterm, End::TwoSigterms, End::Exit,
                                                          End::SigtermDuringPickup)),
                         rowName);

// The send's rewrite of Mail Out lets events through between its lines; the program ends once
// the rewrite is in place, and the draft's record must be in the index by then.
TEST_F(ComposerShutdown, DuringASendOfMailOutTheDraftIsInTheIndexBeforeTheEnd) {
    FakeSmtp smtp;
    platform::ScopedService<platform::SmtpFactory> smtpInstalled{smtp};
    platform::writeLines(profile() + "home/comms.mhd", {"pop.example,u,p,127.0.0.1"});
    QStringList outbox;
    for (const QString id : {"a", "b", "c"}) {
        platform::writeLines(profile() + "home/" + id + ".htm", {"page"});
        outbox.append(id + ",9,to@example.com,me@example.com,,,,html,S,D,," +
                      QString::number(store::DayNumberToday()) + ",home");
    }
    openAndType(Opened::Forward);
    platform::writeLines(index(), outbox);

    struct IndexAtEnd : platform::ProgramEnd {
        QStringList lines;
        int calls = 0;
        void end(int) override {
            ++calls;
            lines = platform::readLines(ComposerOpenFixture::index());
        }
    } endSeen;
    platform::ScopedService<platform::ProgramEnd> endInstalled{endSeen};
    // The stop comes during the third transfer.
    stopBySignals(1, [&] {
        smtp.duringSend = [&](platform::SmtpComponent&) {
            if (smtp.sends.size() < 2 || w.StopMail) return;
            std::raise(SIGTERM);
            EXPECT_TRUE(runLoopUntil([this] { return w.StopMail; }));
        };
        engine::ClearOutbox(w, w.engineState, "home", "0", false);
    });

    ASSERT_EQ(endSeen.calls, 1);
    EXPECT_EQ(smtp.sends.value(2).result, platform::smtp_code::Cancelled);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join(" | ").toStdString();
    // The two sent records are settled (this profile keeps no sent mail), the cancelled one
    // waits for the next send, and the draft follows them.
    EXPECT_EQ(endSeen.lines.size(), 2) << endSeen.lines.join("\n").toStdString();
    EXPECT_EQ(endSeen.lines.value(0), outbox[2]);
    EXPECT_TRUE(endSeen.lines.value(1).startsWith("m11,5,zoe@example.org,"));
}

// Nothing to ask at a logout: a save that cannot be made is told in the error log, and the
// program ends all the same.
TEST_F(ComposerShutdown, ASaveThatCannotBeMadeIsLoggedAndTheEndGoesOn) {
    const struct {
        const char* what;
        bool noAccount; // else the page cannot be written
        const char* reason;
    } cases[] = {
        {"no account", true, "no account was chosen to send it from"},
        {"a failing write", false, "its files could not be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(engine::ErrorLogFile());
        end.calls = 0;
        w.ListView2.clear();
        openAndType(Opened::Forward);
        composer.txtSubject.setText("Fw: Hello");
        FaultyFileSystem faulty;
        faulty.failOn(FsOp::Write, "/home/m11");
        platform::ScopedService<platform::FileSystem> installed{faulty};
        if (c.noAccount) composer.Services.clear();
        w.Command2_Click();

        EXPECT_EQ(end.calls, 1);
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join(" | ").toStdString();
        EXPECT_FALSE(QFile::exists(index()));
        const QString log = QString::fromUtf8(read(engine::ErrorLogFile()));
        EXPECT_TRUE(log.contains("The message to 'zoe@example.org' with the subject 'Fw: Hello' "
                                 "was not saved as a draft: " +
                                 QString::fromLatin1(c.reason) + "."))
            << log.toStdString();
        w.StopMail = false;
        composer.bChanged = false;
    }
}
