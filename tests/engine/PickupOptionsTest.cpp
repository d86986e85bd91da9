#include "engine/PickupRun.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::RecordingEngineHost;
using testing_support::TempFolder;

TEST(MailboxOptionsFile, APickupTakesTheOptionsAndSettlesItsSender) {
    const struct {
        const char* name;
        QByteArray file; // empty: no file
        QStringList listed;
        QString sender;
        bool scheduleOn;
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
        EXPECT_EQ(run.sMailbox, "a@x.org");
        EXPECT_TRUE(host.statuses.isEmpty());
    }
}
