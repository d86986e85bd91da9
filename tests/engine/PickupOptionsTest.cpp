/*
 * Checks how a mailbox's stored options reach a pickup run, first by calling ReadPickupOptions
 * directly and then through a whole pickup from a fake POP3 server. The direct cases compare the
 * sender, schedule and collect count it leaves in the run. The full one follows a stored forward
 * list into the outbox record.
 */
#include "core/MailboxFilePaths.h"
#include "core/MailboxOptionsFile.h"
#include "engine/PickupRun.h"
#include "store/MessageRecord.h"
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FakePop3Server;
using testing_support::fixturePath;
using testing_support::RecordingEngineHost;
using testing_support::ScreeningProfile;
using testing_support::TempFolder;

TEST(MailboxOptionsFile, APickupTakesTheOptionsAndSettlesItsSender) {
    const struct {
        const char* name;
        QByteArray file; // empty: no file
        // The mailboxes the host knows. An alternate sender is taken only if it appears here;
        // otherwise the run falls back to its own mailbox.
        QStringList listed;
        QString sender;
        bool scheduleOn;
        // Stays -1 when the file has no such entry. A stored "3.5" becomes 4, so the fraction is
        // rounded and not cut off.
        long collectFirst;
    } cases[] = {
        {"no file", "", {"a@x.org"}, "a@x.org", false, -1},
        {"a wizard's file",
         "PScheduleOn,0,False\r\nPScheduleOn,1,True\r\n",
         {"a@x.org"},
         "a@x.org",
         true,
         -1},
        {"an alternate that names a deleted mailbox",
         "PThisAccount,1,True\r\nPCboAlternateAccount,0,b@x.org\r\nPTxtCollectFirst,0,3.5\r\n",
         {"a@x.org"},
         "a@x.org",
         false,
         4},
        {"an alternate in the list",
         "PThisAccount,1,True\r\nPCboAlternateAccount,0,b@x.org\r\n",
         {"a@x.org", "b@x.org"},
         "b@x.org",
         false,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder profile;
        // The file is named after the mailbox plus "ADV.prf". Skipping the write tests an absent
        // file, not an empty one.
        if (!c.file.isEmpty()) profile.write("a@x.orgADV.prf", c.file);
        RecordingEngineHost host;
        host.profileDir = profile.path();
        host.mailboxes = c.listed;
        PickupRun run;
        run.sMailbox = "a@x.org";
        ReadPickupOptions(run, host);
        EXPECT_EQ(run.sSendMailbox, c.sender);
        EXPECT_EQ(run.bScheduleOn, c.scheduleOn);
        EXPECT_EQ(run.nCollectFirst, c.collectFirst);
        // Choosing another sender must leave the mailbox being collected unchanged.
        EXPECT_EQ(run.sMailbox, "a@x.org");
        // Falling back from a deleted alternate is silent.
        EXPECT_TRUE(host.statuses.isEmpty());
    }
}

// A stored forward list with one piece that is no address still takes the filters' forward: the
// forward is queued to it as stored, and its send is refused naming the piece (not sent to the
// other addresses alone, nor dropped without a word).
TEST(MailboxOptionsFile, AStoredListWithAnUnusablePieceTakesTheForward) {
    ScreeningProfile p;
    core::MailboxOptionsForm form;
    form.useSettingsBelow = true;
    form.advancedTo = "a@b.c; junk";
    form.advancedCc = "Cc <cc@b.c>";
    ASSERT_TRUE(
        core::WriteMailboxOptions(core::MailboxOptionsPath(p.profile.path(), p.mailbox), form));
    p.addFilter("Boss", {"True,Email Subject contains,invoice"}, ",,boss@q.org,,,,,,,,");
    FakePop3Server server;
    ASSERT_TRUE(server.addMessageFile(fixturePath("screening/virus.eml"), "v-1"));
    // The callback loads the stored options into the run; without it the form written above would
    // not reach the pickup.
    ASSERT_EQ(p.pickup(server, [&p](PickupRun& run) { ReadPickupOptions(run, p.host); }),
              QList<StoreResult>{StoreResult::Stored});

    ASSERT_EQ(p.outboxLines().size(), 1);
    const auto forward = store::MessageRecord::parse(p.outboxLines()[0]);
    ASSERT_TRUE(forward);
    // The unusable piece is queued unchanged, so that the later send can name it.
    EXPECT_EQ(forward->text(store::RecordField::To), "a@b.c; junk");
    EXPECT_EQ(forward->text(store::RecordField::Cc), "Cc <cc@b.c>");
}
