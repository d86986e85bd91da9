/*
 * Runs engine::ClearOutbox against a profile on disk and checks what a send leaves behind: the
 * index's status and day fields, the error log, status texts, dialogs and host events. A test
 * writes comms.mhd and index lines, scripts the outcome of the transfers, calls run() and reads
 * the files back. Folder id "0" works through the mailbox's pending records, while a record's id
 * limits the run to that record. Stops, appends and exits in mid-transfer come from the duringSend
 * hook, or from the event pump where the real component talks to a scripted server.
 */
#include "engine/OutboxRun.h"
#include "platform/smtp/SmtpResultCode.h"
#include "store/IndexFile.h"
#include "tests/engine/OutboxProfile.h"
#include "tests/support/FakeSmtp.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

using namespace testing_support;
using platform::ScopedService;
using platform::SmtpComponent;

namespace {

// A profile whose mailbox sends through FakeSmtp.
struct FakeOutbox : OutboxProfile {
    // Declared before smtpService, which refers to it: members are destroyed in reverse order, so
    // the service is gone before the fake it hands out.
    FakeSmtp smtp;
    ScopedService<platform::SmtpFactory> smtpService{smtp};

    // The base constructor has already made the mailbox folder, so comms.mhd can be written here.
    // That record asks for no SMTP logon; a test that needs one overwrites it with comms().
    FakeOutbox() { smtpServer(2525); }
};

// Ends just before the record's id, because record() builds the subject from "Subject%2C " and the
// id. The log shows it decoded, so a test adds "m)" to get "(message subject: Subject, m)".
const QString kConnectLine =
    "Error: There was an error connecting to the SMTP mail server.(message subject: Subject, ";

} // namespace

TEST(OutboxRun, SendsThePendingRecordsOfTheMailboxAndSetsTheirStates) {
    FakeOutbox box;
    // Counted from 0, field 9 (1) asks for a logon and field 10 (False) says it is not the POP3
    // one, so fields 11 and 12 supply the user and password. Field 6 is the port.
    box.comms("pop.example,pop-user,pop-pw,127.0.0.1,0,110,2525,0,1,1,False,smtp-user,smtp-pw");
    // Statuses 1, 6 and 9 are the pending ones. The age of -1 leaves the day empty, which must not
    // keep a record from being sent. A draft (5), another mailbox's record and a line with too few
    // fields must not be sent.
    box.outbox({box.record("fwd", "1", 3), box.record("auto", "6", -1), box.record("own", "9", 0),
                box.record("draft", "5", 1), box.record("other", "9", 2, "bob"), "short,line"});

    box.run();

    // An ASSERT, because the lines below index into the list and would read past its end if
    // nothing was sent.
    ASSERT_EQ(box.smtp.sends.size(), 3);
    const FakeSmtpSend& first = box.smtp.sends[0];
    EXPECT_EQ(first.mailServer, "127.0.0.1");
    EXPECT_EQ(first.port, 2525);
    EXPECT_EQ(first.authMode, SmtpComponent::AuthLogin);
    EXPECT_EQ(first.authUser, "smtp-user");
    EXPECT_EQ(first.authPassword, "smtp-pw");
    EXPECT_EQ(first.logFile, box.profile() + "smtp.log");
    const QString today = QString::number(box.today);
    // The status after a send depends on the one before it: 1 becomes 10, 6 becomes 11 and 9
    // becomes 0.
    EXPECT_EQ(box.status("fwd"), "10");
    EXPECT_EQ(box.status("auto"), "11");
    EXPECT_EQ(box.status("own"), "0");
    // A successful send stamps today's day number over the old one, whether that was three days
    // back or empty. The age of sent mail therefore counts from the day it went out.
    for (const char* id : {"fwd", "auto", "own"})
        EXPECT_EQ(box.day(id), today) << id;
    // Records the run does not send are copied unchanged and in their old order, day field
    // included.
    EXPECT_EQ(box.indexLines().mid(3, 2),
              (QStringList{box.record("draft", "5", 1), box.record("other", "9", 2, "bob")}));
    EXPECT_EQ(box.indexLines().size(), 5) << "the short line is dropped";
    EXPECT_FALSE(QFile::exists(box.scratch()));

    EXPECT_EQ(box.host.statuses.first(), "Checking outbox for account ann");
    EXPECT_TRUE(box.host.statuses.contains("Logging in SMTP user 'smtp-user'"));
    // Shown by the run, then by the progress of the transfer at its start and end.
    EXPECT_EQ(box.host.statuses.count("Sending Message 2 of 3 (Subject: Subject, auto)"), 3);
    EXPECT_EQ(box.host.lastStatus(), "Finished sending mail (3 messages sent, 0 errors)");
    // A run of its own offers Stop while it sends.
    EXPECT_EQ(box.host.events, QStringList({"stop on", "stop off", "purge Mail Out"}));
    // The run must give back all it took: the busy flag, the guard and the pointer to the SMTP
    // component. A leftover claim would make a later Send Now refuse to start.
    EXPECT_FALSE(box.state.bBusy);
    EXPECT_FALSE(box.state.runGuard.isHeld());
    EXPECT_EQ(box.state.SMTP, nullptr);
    EXPECT_FALSE(QFile::exists(box.errorsFile()));
    EXPECT_TRUE(box.dialogs.shown.isEmpty());
}

TEST(OutboxRun, LogonFromCommsRecord) {
    struct Case {
        const char* what;
        QString line;
        QStringList answers; // password box
        // An empty status means that no status text is checked for the case.
        QString user, password, status;
        bool asked;
    };
    // All lines but the last have 1 in field 9, so a logon is wanted, and True in field 10, so it
    // is the POP3 user and password of fields 1 and 2. Missing either one brings up the password
    // box. If the user or the password is still empty after that, both go out empty and the mail
    // is sent without a logon.
    const QList<Case> cases = {
        {"the POP3 logon",
         "pop.example,pop-user,pop-pw,127.0.0.1,0,110,25,0,1,1,True,,",
         {},
         "pop-user",
         "pop-pw",
         "Logging in SMTP user 'pop-user'",
         false},
        {"no password stored: asked",
         "pop.example,pop-user,,127.0.0.1,0,110,25,0,1,1,True,,",
         {"typed"},
         "pop-user",
         "typed",
         "Logging in SMTP user 'pop-user'",
         true},
        {"asked and cancelled",
         "pop.example,pop-user,,127.0.0.1,0,110,25,0,1,1,True,,",
         {""},
         "",
         "",
         "SMTP Password not set - trying without...",
         true},
        {"no account",
         "pop.example,,,127.0.0.1,0,110,25,0,1,1,True,,",
         {"x"},
         "",
         "",
         "SMTP Account not set - trying without...",
         true},
        {"no logon asked for",
         "pop.example,pop-user,pop-pw,127.0.0.1,0,110,25,0,1,0,True,,",
         {},
         "",
         "",
         "",
         false},
    };
    for (const Case& c : cases) {
        // A new profile for each case, so that recorded sends, dialogs and statuses start from
        // nothing.
        FakeOutbox box;
        box.comms(c.line);
        box.dialogs.textAnswers = c.answers;
        box.outbox({box.record("m", "9", 0)});
        box.run();
        ASSERT_EQ(box.smtp.sends.size(), 1) << c.what;
        EXPECT_EQ(box.smtp.sends[0].authUser, c.user) << c.what;
        EXPECT_EQ(box.smtp.sends[0].authPassword, c.password) << c.what;
        EXPECT_EQ(box.smtp.sends[0].port, 25) << c.what;
        if (!c.status.isEmpty()) {
            EXPECT_TRUE(box.host.statuses.contains(c.status)) << c.what;
        }
        ASSERT_EQ(box.dialogs.shown.size(), c.asked ? 1 : 0) << c.what;
        if (c.asked) {
            EXPECT_EQ(box.dialogs.shown[0].kind, "password");
            // The prompt names the POP3 server of field 0, not the SMTP host. In the case without
            // an account the user part is simply empty.
            EXPECT_EQ(box.dialogs.shown[0].text, "Please enter the SMTP password for user " +
                                                     c.line.section(',', 1, 1) +
                                                     " on Server pop.example");
            EXPECT_EQ(box.dialogs.shown[0].title, "Password required");
        }
    }
}

TEST(OutboxRun, FailedSendsAreRetriedThenGivenUpByAge) {
    struct Case {
        int age;
        QString undelivered;
        QString status;
    };
    // The profile keeps trying for "2 Days", and the limit is inclusive: age 2 stays pending (9),
    // age 3 is given up. Giving up means 12 when PUndelivered is "True" and 3 when it is "False".
    // A record with an empty day has no age to measure and is given up at its first failure.
    const QList<Case> cases = {{0, "True", "9"},
                               {2, "True", "9"},
                               {3, "True", "12"},
                               {3, "False", "3"},
                               {-1, "True", "12"}};
    for (const Case& c : cases) {
        FakeOutbox box;
        box.host.setOption("PUndelivered", 1, c.undelivered);
        box.outbox({box.record("m", "9", c.age)});
        box.smtp.results = {platform::smtp_code::ConnectError};
        box.run();
        EXPECT_EQ(box.status("m"), c.status) << c.age;
        // A failure leaves the day field alone. If it were stamped anew as after a success, the
        // record would stay at age 0 and the limit would not be reached.
        EXPECT_EQ(box.day("m"), c.age < 0 ? "" : QString::number(box.today - c.age));
        // The first number counts the messages tried, failures included, so one failed send reads
        // as 1 sent and 1 error.
        EXPECT_EQ(box.host.lastStatus(), "Finished sending mail (1 messages sent, 1 errors)");
    }
}

TEST(OutboxRun, ErrorLogIsWrittenAndOfferedOnlyAfterASendNow) {
    for (const bool sendNow : {false, true}) {
        FakeOutbox box;
        box.state.bWelcome2 = true;
        box.outbox({box.record("m", "9", 0)});
        box.smtp.results = {platform::smtp_code::ConnectError};
        box.dialogs.messageAnswers = {platform::vbYes};
        // Force stays false in both rounds, so the record id alone makes this a Send Now and
        // decides whether the log is offered.
        box.run(sendNow ? "m" : "0");

        // The log is written in both rounds: a heading with the account and the fake clock's time,
        // one line per failed message, then a blank line.
        EXPECT_EQ(readBytes(box.errorsFile()),
                  "Errors sending mail on Account - ann - date: 2026-03-14 09:30:00\r\n\r\n" +
                      kConnectLine.toUtf8() + "m)\r\n\r\n");
        EXPECT_EQ(box.state.sWelcomeError,
                  "Error Sending Mail on account ann: There was an error connecting to the SMTP "
                  "mail server.");
        if (sendNow) {
            ASSERT_EQ(box.dialogs.shown.size(), 1);
            EXPECT_EQ(box.dialogs.shown[0].text,
                      "Problems encountered during the send / receive operation.\r\n\r\n"
                      "Would you like to see the error log now?");
            EXPECT_EQ(box.dialogs.shown[0].style, platform::vbExclamation | platform::vbYesNo);
            // The scripted Yes opens the log in the viewer.
            EXPECT_EQ(box.viewer.viewed, QStringList{box.errorsFile()});
        } else {
            EXPECT_TRUE(box.dialogs.shown.isEmpty());
            EXPECT_TRUE(box.viewer.viewed.isEmpty());
        }
    }
}

// An address refused before any connection is told as that alone; the table's text of a
// refusal stays for one the server made.
TEST(OutboxRun, OutcomesWhereNothingWentOut) {
    FakeOutbox box;
    box.outbox({box.record("nobody", "9", 0, kAcct, "me@example.com", ""),
                box.record("badto", "9", 0, kAcct, "me@example.com", "Bob <bob@example>"),
                box.record("badfrom", "9", 0, kAcct, "not-an-address"),
                box.record("oldbadfrom", "1", 5, kAcct, "not-an-address"),
                box.record("refused", "9", 0, kAcct, "me@example.com", "gone@example.com"),
                box.record("nopage", "6", 0)});
    // outbox() has just written a page for each record, so this one has to be removed afterwards.
    QFile::remove(box.folder() + "nopage.htm");
    // One result is enough: of the six records, only "refused" gets as far as the SMTP component.
    box.smtp.results = {platform::smtp_code::BadRecipient};

    box.run();

    ASSERT_EQ(box.smtp.sends.size(), 1);
    EXPECT_EQ(box.smtp.sends[0].addresses(SmtpComponent::To), QStringList{"gone@example.com"});
    // An empty recipient and a missing page are given up at once, whatever the age. An unusable
    // address is retried under the age limit: "badfrom" at age 0 stays 9, while "oldbadfrom" at
    // age 5 is past the two days and becomes 12.
    EXPECT_EQ(box.status("nobody"), "12") << "a retry cannot help";
    EXPECT_EQ(box.status("badto"), "9") << "retried, as a refused recipient is";
    EXPECT_EQ(box.status("badfrom"), "9") << "retried";
    EXPECT_EQ(box.status("oldbadfrom"), "12") << "given up by age";
    EXPECT_EQ(box.status("refused"), "9");
    EXPECT_EQ(box.status("nopage"), "12");
    const QString refusedByServer = "Error: " + platform::SmtpResultCode()[8];
    const QString badTo = "Error: The address \"Bob <bob@example>\" is not usable, so the "
                          "server was not asked.";
    const QString badFrom = "Error: The address \"not-an-address\" is not usable, so the server "
                            "was not asked.";
    EXPECT_EQ(readBytes(box.errorsFile()),
              ("Errors sending mail on Account - ann - date: 2026-03-14 09:30:00\r\n\r\n" +
               refusedByServer + "(message subject: Subject, nobody)\r\n" + badTo +
               "(message subject: Subject, badto)\r\n" + badFrom +
               "(message subject: Subject, badfrom)\r\n" + badFrom +
               "(message subject: Subject, oldbadfrom)\r\n" + refusedByServer +
               "(message subject: Subject, refused)\r\n"
               "Error: Missing message file - " +
               box.folder() + "nopage.htm(message subject: Subject, nopage)\r\n\r\n")
                  .toUtf8());
    EXPECT_TRUE(box.host.statuses.contains(badTo));
    EXPECT_TRUE(box.host.statuses.contains(badFrom));
    for (const QString& status : box.host.statuses)
        EXPECT_FALSE(status.contains("not asked") && status.contains("SMTP server"))
            << status.toStdString();
    EXPECT_EQ(box.host.lastStatus(), "Finished sending mail (6 messages sent, 6 errors)");
}

TEST(OutboxRun, SendNowWhileAPickupHoldsTheGuardSendsNothing) {
    FakeOutbox box;
    box.outbox({box.record("m", "9", 0)});
    // The claim is held by this local until the test ends, so the guard is taken for the whole of
    // run().
    const engine::RunGuard::Claim pickup =
        box.state.runGuard.tryClaim(engine::RunKind::Pickup, box.host);
    box.state.StopMail = true; // the running pickup's stop request stays its own

    box.run("m", true);

    EXPECT_TRUE(box.smtp.sends.isEmpty());
    // The run turns back before it creates an SMTP component, and the empty event list below shows
    // that it neither offers Stop nor purges.
    EXPECT_EQ(box.smtp.created, 0);
    EXPECT_EQ(box.status("m"), "9");
    EXPECT_TRUE(box.state.StopMail);
    EXPECT_EQ(box.host.lastStatus(), "Your message is in the outbox and goes with the next send");
    EXPECT_EQ(box.host.events, QStringList{});
}

TEST(OutboxRun, ThePickupsOwnSendRunsUnderItsGuard) {
    FakeOutbox box;
    box.outbox({box.record("m", "9", 0)});
    const engine::RunGuard::Claim pickup =
        box.state.runGuard.tryClaim(engine::RunKind::Pickup, box.host);
    // With the default arguments the run works under the claim already held, and it must not
    // release that claim when it ends, since the pickup goes on afterwards.
    box.run();
    EXPECT_EQ(box.status("m"), "0");
    EXPECT_TRUE(box.state.runGuard.isHeld());
}

TEST(OutboxRun, SendNowAfterAStoppedPickupSendsItsRecord) {
    FakeOutbox box;
    box.outbox({box.record("m", "9", 0), box.record("later", "9", 0)});
    box.state.StopMail = true; // left by a pickup the user stopped
    // A Send Now that gets the guard clears the stale stop request; otherwise it would halt before
    // its first message.
    box.run("m", true);
    ASSERT_EQ(box.smtp.sends.size(), 1);
    EXPECT_EQ(box.status("m"), "0");
    EXPECT_EQ(box.status("later"), "9") << "Send Now sends its own record only";
    EXPECT_EQ(box.host.lastStatus(), "Finished sending mail (1 messages sent, 0 errors)");
}

TEST(OutboxRun, AStopDuringTheSecondOfThreeHaltsAfterIt) {
    FakeOutbox box;
    box.host.setOption("PRDelete", 1, "True");
    box.host.setOption("PCboRDeleteDays", 0, "7");
    box.outbox({box.record("a", "9", 0), box.record("b", "9", 0), box.record("c", "9", 0),
                box.record("oldpending", "9", 9), box.record("olddraft", "5", 9),
                box.record("oldsent", "0", 9), box.record("oldfailed", "12", 9)});
    // The hook runs before the current send is added to the list, so a size of 1 means the second
    // message is under way. That message is still finished, and the stop takes effect before the
    // third.
    box.smtp.duringSend = [&box](SmtpComponent&) {
        if (box.smtp.sends.size() == 1) box.state.StopMail = true;
    };

    box.run();

    EXPECT_EQ(box.smtp.sends.size(), 2);
    EXPECT_EQ(box.status("a"), "0");
    EXPECT_EQ(box.status("b"), "0");
    EXPECT_EQ(box.status("c"), "9");
    EXPECT_EQ(box.status("oldpending"), "9") << "unsent mail has no age limit";
    EXPECT_EQ(box.status("olddraft"), "5");
    // The clean-up by age runs even after a halt. At 9 days against a limit of 7, sent (0) and
    // given-up (12) records become 3, while pending and draft ones stay.
    EXPECT_EQ(box.status("oldsent"), "3");
    EXPECT_EQ(box.status("oldfailed"), "3");
    EXPECT_EQ(box.host.lastStatus(), "Mail send halted (2 messages sent, 0 errors)");
    EXPECT_TRUE(box.host.statuses.contains("Mail send Halted"));
    EXPECT_TRUE(box.state.StopMail) << "the caller's to clear";
}

TEST(OutboxRun, SentMailKeptZeroDaysIsDeletedAtOnce) {
    FakeOutbox box;
    box.host.setOption("PRDelete", 1, "True");
    box.host.setOption("PCboRDeleteDays", 0, "0");
    box.outbox({box.record("m", "9", 2)});
    box.run();
    // The send stamps today first and the age check follows, so the record is 0 days old against a
    // limit of 0. Reaching the limit is enough here, unlike the retry limit, which has to be
    // passed.
    EXPECT_EQ(box.status("m"), "3");
    EXPECT_EQ(box.day("m"), QString::number(box.today));
}

TEST(OutboxRun, AnAppendDuringASendLandsOnceAfterTheNewIndex) {
    FakeOutbox box;
    box.outbox({box.record("m", "9", 0)});
    const QString reply = box.record("reply", "6", 0);
    store::IndexChange appended = store::IndexChange::Done;
    box.smtp.duringSend = [&](SmtpComponent&) {
        appended = store::AppendIndexLine(box.index(), reply);
    };
    box.run();
    // While the run is rewriting the index, an append is put off and not written to the old file,
    // where the replacement would wipe it out. It must then appear exactly once, behind the run's
    // own records.
    EXPECT_EQ(appended, store::IndexChange::Deferred);
    const QStringList lines = box.indexLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], reply);
    EXPECT_EQ(box.status("m"), "0");
}

TEST(OutboxRun, AFailedRenameKeepsTheOldIndexAndSaysSo) {
    FakeOutbox box;
    FaultyFileSystem fs;
    ScopedService<platform::FileSystem> fsService{fs};
    box.outbox({box.record("m", "9", 0)});
    const QByteArray before = readBytes(box.index());
    // The new index is written to Default.tmq and then renamed over the old one; this makes that
    // last step fail.
    fs.failOn(FsOp::Rename, ".tmq");

    box.run();

    EXPECT_EQ(box.smtp.sends.size(), 1);
    // The message did go out, but the index still has it as pending, which is why the texts below
    // announce a second sending. The failed save is not counted among the send errors.
    EXPECT_EQ(readBytes(box.index()), before);
    EXPECT_TRUE(QFile::exists(box.scratch()));
    const QString text = "The outbox could not be saved to " + box.index() +
                         " - its messages will be sent again at the next send";
    EXPECT_TRUE(box.host.statuses.contains("Error: " + text));
    EXPECT_TRUE(readBytes(box.errorsFile()).endsWith(("Error: " + text + "\r\n\r\n").toUtf8()));
    EXPECT_EQ(box.host.lastStatus(), "Sending mail: the outbox could not be saved - its messages "
                                     "will be sent again (1 messages sent, 0 errors)");
}

TEST(OutboxRun, ACommsRecordWithoutAnSmtpServerKeepsTheRecords) {
    FakeOutbox box;
    box.comms("pop.example,user,pw");
    box.outbox({box.record("m", "9", 0), "short"});
    // Compared byte for byte below: even the short line, which a completed run drops, must survive
    // when the run ends early.
    const QByteArray before = readBytes(box.index());

    box.run();

    EXPECT_EQ(box.smtp.created, 1);
    EXPECT_TRUE(box.smtp.sends.isEmpty());
    EXPECT_EQ(readBytes(box.index()), before);
    EXPECT_EQ(box.host.lastStatus(),
              "Sending mail: no SMTP server is set for account ann - its messages stay in the "
              "outbox");
    EXPECT_TRUE(readBytes(box.errorsFile())
                    .endsWith("Error: No SMTP server is set for account ann - its messages stay "
                              "in the outbox\r\n\r\n"));
}

TEST(OutboxRun, NothingToSendStillPurgesAndSaysSo) {
    const QList<QString> cases = {"no comms", "no index", "another mailbox's record"};
    for (const QString& c : cases) {
        FakeOutbox box;
        if (c == "no comms") QFile::remove(box.folder() + "comms.mhd");
        if (c != "no index") box.outbox({box.record("m", "9", 0, "bob")});
        // The last case names a record that exists but belongs to "bob", so a Send Now for "ann"
        // must not pick it up.
        box.run(c == "another mailbox's record" ? "m" : "0", true);
        EXPECT_EQ(box.smtp.created, 1) << c.toStdString();
        EXPECT_TRUE(box.smtp.sends.isEmpty());
        EXPECT_EQ(box.host.lastStatus(), "Sending mail: Done (no messages to send)");
        // Stop is not offered when there is nothing to transfer, but the purge still runs.
        EXPECT_EQ(box.host.events, QStringList{"purge Mail Out"});
        EXPECT_FALSE(box.state.bBusy);
    }
}

TEST(OutboxRun, ShutdownDuringTheThirdSendEndsOnceTheIndexIsReplaced) {
    FakeOutbox box;
    box.outbox({box.record("a", "9", 0), box.record("b", "9", 0), box.record("c", "9", 0)});
    box.smtp.duringSend = [&box](SmtpComponent&) {
        // Two sends are on the list, so the third is in progress. The request is accepted (true)
        // but the program must not end yet, because the first two results are not in the index so
        // far.
        if (box.smtp.sends.size() == 2) {
            EXPECT_TRUE(engine::EndProgramAfterSend(box.state));
            EXPECT_EQ(box.programEnd.calls, 0);
        }
    };

    box.run();

    EXPECT_EQ(box.smtp.sends.size(), 3);
    EXPECT_EQ(box.smtp.sends[2].result, platform::smtp_code::Cancelled);
    EXPECT_EQ(box.status("a"), "0");
    EXPECT_EQ(box.status("b"), "0");
    // The cancelled message stays pending for the next start, and the end of the program follows
    // once, after the run has saved its index.
    EXPECT_EQ(box.status("c"), "9");
    EXPECT_EQ(box.programEnd.calls, 1);
    EXPECT_TRUE(box.dialogs.shown.isEmpty());
    EXPECT_FALSE(engine::EndProgramAfterSend(box.state)) << "no send runs any more";
}

// Exit just after the last byte of a forward went out, with the real component: the server's
// reply is awaited, so the forward it took is marked sent and the next run does not send it.
TEST(OutboxRun, ExitOnceAForwardIsWhollyOutKeepsItSentAndSendsItOnce) {
    // The script reads the message through its closing dot and then holds back the final reply
    // until release(). That is the moment when the client has sent everything but does not yet
    // know whether it was accepted.
    ScriptedServer server({send("220 scripted ESMTP\r\n"), expectStart("EHLO "),
                           send("250 scripted\r\n"), expect("MAIL FROM:<me@example.com>\r\n"),
                           send("250 ok\r\n"), expect("RCPT TO:<to@example.com>\r\n"),
                           send("250 ok\r\n"), expect("DATA\r\n"), send("354 go ahead\r\n"),
                           skipThrough(".\r\n"), hold(), send("250 queued\r\n"), expect("NOOP\r\n"),
                           send("250 ok\r\n"), expect("QUIT\r\n"), send("221 bye\r\n")});
    OutboxProfile box;
    box.smtpServer(server.port());
    box.outbox({box.record("fw", "1", 0)});
    // Runs whenever the sender pumps events while it waits. The first check waits for the hold;
    // the flag, set by the exit request, keeps the request from being made twice.
    box.pump.onPump = [&](int) {
        if (!server.holding() || box.state.bEndAfterSend) return;
        EXPECT_TRUE(engine::EndProgramAfterSend(box.state));
        server.release();
    };

    box.run();

    EXPECT_TRUE(box.state.bEndAfterSend) << "the stop came while the reply was awaited";
    EXPECT_EQ(box.status("fw"), "10");
    EXPECT_EQ(box.programEnd.calls, 1);
    EXPECT_FALSE(QFile::exists(box.errorsFile()));

    // The next start.
    box.state.StopMail = false;
    // A restarted program would begin with a fresh state; the same object is used again here, so
    // the flags are cleared by hand.
    box.state.bEndAfterSend = false;
    box.run();
    EXPECT_EQ(box.status("fw"), "10");
    EXPECT_TRUE(server.waitUntilClosed());
    EXPECT_TRUE(server.completed()) << server.failure().toStdString();
    EXPECT_EQ(server.failure().toStdString(), "");
    // Status 10 is no longer pending, so the second run opens no connection and the forward is
    // delivered once.
    EXPECT_EQ(server.connections(), 1);
}

TEST(OutboxRun, DialsOnlyWhenForcedAndOffline) {
    struct Case {
        const char* what;
        bool online, force, hasComms;
        int dials;
    };
    const QList<Case> cases = {
        {"forced, offline", false, true, true, 1},
        {"forced, offline, early end", false, true, false, 1},
        {"forced, online", true, true, true, 0},
        {"not forced, offline", false, false, true, 0},
    };
    for (const Case& c : cases) {
        FakeOutbox box;
        box.online.online = c.online;
        if (!c.hasComms) QFile::remove(box.folder() + "comms.mhd");
        box.outbox({box.record("m", "9", 0)});
        box.run(c.force ? "m" : "0", c.force);
        EXPECT_EQ(box.online.dials, c.dials) << c.what;
        // The run hangs up exactly when it dialled, also when it ends early for want of comms.mhd.
        // A connection that was already up is left alone.
        EXPECT_EQ(box.online.hangUps, c.dials) << c.what;
    }
}

TEST(OutboxRun, SendNowStartsWithoutAnOldErrorLog) {
    FakeOutbox box;
    // Put in the program folder, the place errorsFile() points to. Left there, it would look like
    // a failure of this send, which has none.
    box.program.write("mail_errors.txt", "old");
    box.outbox({box.record("m", "9", 0)});
    box.run("m", true);
    EXPECT_FALSE(QFile::exists(box.errorsFile()));
    EXPECT_TRUE(box.dialogs.shown.isEmpty());
}
