// Screening set through the two dialogs, then a whole pickup from a real dovecot of a message
// with a blocked "virus.exe": the checker copy reaches aiosmtpd. Both servers start once for the
// binary.
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "options/frmAttachments.h"
#include "options/frmAttachmentsAdvanced.h"
#include "tests/options/LocalServerComms.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/SmtpServerEnvironment.h"

#include <QApplication>
#include <QTimer>

using namespace platform::controls;
using namespace testing_support;

namespace {

// Still null when it is passed to the environment below, and usable only once the environment has
// been set up, which googletest does before the first test.
SmtpTestServer* smtp = nullptr;

// The registration runs as this variable is initialised, before any test. Googletest owns the
// environment, so it must not be deleted here.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(smtp, SmtpTestServer::Options{}));

class ScreeningDialogEndToEnd : public OptionsDialogFixture {};

} // namespace

TEST_F(ScreeningDialogEndToEnd, TheCheckerGetsTheBlockedMessageThroughSmtp) {
    DovecotServer& pop = DovecotServer::shared();
    ASSERT_TRUE(pop.error().isEmpty()) << pop.error().toStdString();
    const QString user = QStringLiteral("screened");
    const QString mailbox = user + "@x.org";
    pop.setUser(user, "pw");
    // The server is shared, so old mail is cleared first and the message delivered after it. The
    // reverse order would remove the message under test.
    pop.clearMailbox(user);
    pop.deliver(user, readBytes(fixturePath("screening/virus.eml")));
    smtp->clear();

    ASSERT_TRUE(
        writeLocalServerComms(program, mailbox, user, "pw", pop.port(), smtp->port("open")));

    // The user's steps: "All except these:" with *.exe for the mailbox, and the checker.
    main.rows = {{true, mailbox}};
    options::frmAttachments screening(main);
    screening.Initalise();
    screening.show();
    screening.Ptypes[1].setValue(true);
    // The answer has to be waiting before the click, because Command5 asks for it at once. "exe"
    // becomes the entry "*.exe".
    dialogs.textAnswers = {"exe"};
    screening.Command5.click();
    // List items count from 1, so this is the only mailbox row.
    screening.lAccounts.item(1)->setChecked(true);
    // Command11 opens a modal dialog and does not return until that closes, so the steps inside it
    // are queued beforehand and run from its event loop.
    QTimer::singleShot(0, [] {
        auto* advanced =
            qobject_cast<options::frmAttachmentsAdvanced*>(QApplication::activeModalWidget());
        ASSERT_TRUE(advanced);
        advanced->PForward.setValue(CheckBox::Checked);
        advanced->PTxtCheckerMail.setText("check@lab.org");
        advanced->Command1.click();
    });
    screening.Command11.click();
    // OK writes the settings to the profile folder, which has to happen before the pickup below is
    // started.
    screening.Command1.click();
    ASSERT_FALSE(screening.isVisible());

    RecordingEngineHost host;
    host.profileDir = core::ProfileFolder("Default");
    host.mailboxes = {mailbox};
    host.setOption("PAttachments", 0, "1");
    host.setOption("PDelete", 2, "True");
    engine::EngineState state;
    // This test gives the host no filter, so the single mail expected at the SMTP server is the
    // checker copy.
    engine::CollectMailbox(host, state, mailbox, false);

    const QList<ReceivedMail> mail = smtp->received("open");
    ASSERT_EQ(mail.size(), 1) << host.statuses.join("\n").toStdString();
    EXPECT_EQ(mail[0].rcptTos, QStringList{"check@lab.org"});
    EXPECT_TRUE(mail[0].content.contains("virus.exe"));
    EXPECT_TRUE(mail[0].content.contains("Fw: Invoice 42"));
}
