// A filter made through the filter wizard acts on a pickup from a real dovecot: a matching
// message is forwarded through a real SMTP server, another is not.
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "filters/frmFilterWizard.h"
#include "tests/engine/DovecotProfile.h"
#include "tests/filters/FakeFiltersHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/SmtpServerEnvironment.h"

#include <gtest/gtest.h>

using filters::frmFilterWizard;
using namespace testing_support;

namespace {

// Null until the environment registered below has started the server, so only code that runs after
// googletest's global set-up may use it.
SmtpTestServer* smtp = nullptr;

// googletest takes ownership of the environment and deletes it, so nothing here does. Registration
// happens during static initialisation, before the tests run.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(smtp, SmtpTestServer::Options{}));

class FilterWizardEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pop.port()) << pop.error().toStdString();
        // The SMTP server is shared by the whole program run, so earlier mail is dropped before
        // the test counts messages.
        smtp->clear();
        box.setUp(engineHost);
        box.program.write("profiles/Default/" + box.mailbox + "/comms.mhd",
                          QStringLiteral("127.0.0.1,%1,pw,127.0.0.1,0,%2,%3,0,1,0,,,\r\n")
                              .arg(box.user)
                              .arg(pop.port())
                              .arg(smtp->port("open"))
                              .toUtf8());
    }
    void deliver(const QByteArray& subject) {
        pop.deliver(box.user, "From: Bert <bert@y.org>\nTo: " + box.mailbox.toUtf8() +
                                  "\nSubject: " + subject +
                                  "\nDate: Sat, 9 Mar 2024 14:00:00 +0000\n\nThe text\n");
    }

    DovecotServer& pop = DovecotServer::shared();
    DovecotProfile box;
    FakeDialogs dialogs;
    // Declared after the fake it installs, so it is destroyed first and the service never points
    // at a dead object.
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeTextViewer viewer;
    platform::ScopedService<platform::TextViewer> useViewer{viewer};
    RecordingEngineHost engineHost;
    engine::EngineState state;
};

} // namespace

TEST_F(FilterWizardEndToEnd, AWizardMadeFilterForwardsAMatchingMessage) {
    FakeFiltersHost window;
    window.mailboxes = {box.mailbox};
    frmFilterWizard wizard(window);
    wizard.show();
    wizard.txtName.setText("Invoices");
    wizard.txtEmail.setText("boss@q.org");
    // Two clicks lead from page 0 over page 1 to the rules page.
    wizard.Command1_Click();
    wizard.Command1_Click();
    wizard.cFilter.setListIndex(wizard.cFilter.entries().indexOf("Email Subject contains"));
    wizard.txtFilter.setText("invoice");
    // Answers the question that Command7_Click asks before it adds the rule.
    dialogs.messageAnswers = {platform::vbYes};
    wizard.Command7_Click();
    // Four clicks: three lead from page 2 to page 5, the fourth finishes and closes the wizard.
    for (int page = 2; page <= 5; ++page)
        wizard.Command1_Click();
    ASSERT_FALSE(wizard.isVisible());
    ASSERT_TRUE(window.filter);
    EXPECT_EQ(window.filter->mailboxList, box.mailbox) << "the one mailbox is ticked";

    // The finished row is handed over here; the window and the engine have separate hosts.
    engineHost.filters = {*window.filter};
    deliver("Hello");
    deliver("Your invoice 42");
    engine::CollectMailbox(engineHost, state, box.mailbox, false);

    const QList<ReceivedMail> mail = smtp->received("open");
    ASSERT_EQ(mail.size(), 1);
    EXPECT_EQ(mail[0].rcptTos, QStringList{"boss@q.org"});
    EXPECT_TRUE(mail[0].content.contains("Subject: Fw: Your invoice 42"));
}
