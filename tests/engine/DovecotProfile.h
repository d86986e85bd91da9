#pragma once
// A program folder whose Default profile has one mailbox on the shared dovecot, named after the
// running test so that tests of one binary never share a server mailbox.

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace testing_support {

struct DovecotProfile {
    DovecotServer& server = DovecotServer::shared();
    TempFolder program;
    QString profile, user, mailbox;

    // Call from SetUp: the server user, the program folder and the host's profile and mailbox,
    // with incoming mail kept for ever.
    void setUp(RecordingEngineHost& host) {
        user = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name())
                   .toLower()
                   .left(30);
        mailbox = user + "@x.org";
        server.setUser(user, "pw");
        core::setProgramFolder(program.path());
        profile = core::ProfileFolder(program.path(), "Default");
        host.profileDir = profile;
        host.mailboxes = {mailbox};
        host.setOption("PDelete", 2, "True");
    }
    ~DovecotProfile() { core::setProgramFolder({}); }
};

} // namespace testing_support
