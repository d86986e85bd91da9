#pragma once
// The composer on its own editor, opened from the main window's lists, with an account that
// sends to aiosmtpd (started once for the test binary, through `server`): what the recipient
// got is read back from the server.

#include "engine/SendErrors.h"
#include "platform/editor/EditorPageLayout.h"
#include "platform/editor/TextEditHtmlEditor.h"
#include "store/MessageRecord.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/platform/smtp/ParsedMail.h"
#include "tests/support/SmtpTestServer.h"

namespace testing_support {

inline SmtpTestServer* server = nullptr;

class RealComposerFixture : public ComposerOpenFixture {
protected:
    RealComposerFixture() {
        server->clear();
        platform::writeLines(profile() + "home/comms.mhd",
                             {QStringLiteral("pop.example,user,pw,127.0.0.1,0,110,%1,0,1,0,True,,")
                                  .arg(server->port("open"))});
        w.PRDelete[2].setValue(true); // sent mail is kept
        composer::UseComposerWindow(&window);
    }
    ~RealComposerFixture() override {
        composer::UseComposerWindow(&composer);
        platform::EditorPageLayout::waitForWorkers();
    }

    // The HTML part of the one message the server got; empty, with a failure, when it got none
    // or more.
    QByteArray sentHtml() {
        const QList<ReceivedMail> received = server->received("open");
        if (received.size() != 1) {
            ADD_FAILURE() << received.size() << " messages; "
                          << read(engine::MailErrorsFile()).toStdString();
            return {};
        }
        const ParsedMail mail = parseMail(received[0].content);
        for (const ParsedPart& part : mail.parts)
            if (part.type == "text/html") return part.bytes;
        ADD_FAILURE() << mail.structure.toStdString();
        return {};
    }

    // The title says the received page is still being laid out.
    bool pageComing() const { return window.windowTitle().contains("still being loaded"); }

    // The page of the draft stored last in Mail Out.
    QByteArray lastDraft() {
        const QStringList lines = platform::readLines(index());
        const auto record =
            lines.isEmpty() ? std::nullopt : store::MessageRecord::parse(lines.last());
        if (!record) return "<no draft>";
        EXPECT_EQ(record->Status, "5");
        return read(store::MessageBodyFile(profile(), *record));
    }

    platform::TextEditHtmlEditor real;
    composer::frmMessage window{&real};
};

} // namespace testing_support
