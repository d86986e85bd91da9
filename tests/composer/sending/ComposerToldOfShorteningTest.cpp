// A reply on a received page too large to edit in full: the user is told, in front of the
// composer, before anything goes out, whatever has the focus and whatever box is open when the
// page lands; what goes out is the form the user was told of, and a way out taken before the
// user was told keeps the whole page. Read back from aiosmtpd and from the drafts.
#include "platform/Dialogs.h"
#include "platform/editor/BoundedPage.h"
#include "tests/composer/sending/RealComposerFixture.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/WaitFor.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace testing_support;

namespace {

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new SmtpServerEnvironment(server, SmtpTestServer::Options{}));

const QByteArray kFirstLine = "The first line of the page.";
const QByteArray kLastLine = "The last line of the page.";

// Longer than any page is edited in full, in short paragraphs.
QByteArray pageBeyondTheBounds() {
    QByteArray page = "<html><body><p>" + kFirstLine + "</p>";
    for (int i = 0; page.size() <= platform::PageBounds::kMaxChars; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " of the long letter</p>";
    return page + "<p>" + kLastLine + "</p></body></html>";
}

const QString kToldText = "shortened";

class ComposerToldOfShortening : public RealComposerFixture {
protected:
    void reply() {
        addMessage(store::kMailIn, kReceived);
        write(profile() + "home/m1.htm", pageBeyondTheBounds());
        w.ReplyToMessage();
        window.txtFrom.setText("reader@test.local");
    }

    // The page is laid out and handed over while a box is open: what follows it comes in the
    // box's own event loop.
    static void pageLaidOutMeanwhile() {
        platform::EditorPageLayout::waitForWorkers();
        QTest::qWait(200);
    }

    int toldCount() const { return int(dialogs.messages().filter(kToldText).size()); }
};

// The focus in the font box, where a user may have clicked: the box comes all the same, before
// Send Now, and the sent page is the one shown when it came.
TEST_F(ComposerToldOfShortening, AReplyIsToldBeforeSendNowAndSendsTheFormItWasToldOf) {
    QString shownWhenTold;
    dialogs.onShow = [&](const FakeDialogs::Shown& box) {
        if (box.text.contains(kToldText)) shownWhenTold = real.textEdit()->toPlainText();
    };
    QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
    reply();
    window.FontCombo.setFocus();
    ASSERT_TRUE(complete.wait(kBackstopMs)) << "the page never came";
    EXPECT_EQ(toldCount(), 1) << dialogs.messages().join(" | ").toStdString();
    QTextCursor(real.textEdit()->document()).insertText("My answer. ");
    window.mnuFileSendMessage_Click();

    const QByteArray sent = sentHtml();
    EXPECT_TRUE(sent.contains("My answer."));
    EXPECT_TRUE(sent.contains(kFirstLine));
    EXPECT_FALSE(sent.contains(kLastLine));
    // As many paragraphs of the letter went as the user saw when told.
    ASSERT_TRUE(shownWhenTold.contains("Paragraph 0 of the long letter"));
    EXPECT_EQ(sent.count("Paragraph "), shownWhenTold.count("Paragraph "));
}

// The page lands while the picture is chosen: the box comes once the picture's dialog is closed,
// over the composer, and the picture and the told form go out.
TEST_F(ComposerToldOfShortening, APageLandingBehindInsertImageIsToldWhenTheDialogCloses) {
    const QString picture = profile() + "dot.png";
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::blue);
    ASSERT_TRUE(dot.save(picture));
    int toldBehindTheDialog = -1;
    dialogs.onShow = [&](const FakeDialogs::Shown& box) {
        if (box.kind != "open") return;
        pageLaidOutMeanwhile();
        toldBehindTheDialog = toldCount();
    };
    dialogs.textAnswers = {picture};
    reply();
    ASSERT_TRUE(pageComing());
    window.mnuInsertImage_Click();
    EXPECT_EQ(toldBehindTheDialog, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldCount() > 0; }, kBackstopMs))
        << "never told; " << dialogs.messages().join(" | ").toStdString();
    EXPECT_FALSE(pageComing());
    window.mnuFileSendMessage_Click();

    EXPECT_EQ(toldCount(), 1);
    const QByteArray sent = sentHtml();
    EXPECT_TRUE(sent.contains("cid:"));
    EXPECT_TRUE(sent.contains(kFirstLine));
    EXPECT_FALSE(sent.contains(kLastLine));
}

// Alt+F4 while the page comes: one question; the page laid out meanwhile waits for the answer,
// and Yes keeps what the question was about, the typed text above the whole page.
TEST_F(ComposerToldOfShortening, ClosingWhileThePageLandsAsksOnceAndYesSavesTheWholePage) {
    dialogs.onShow = [&](const FakeDialogs::Shown& box) {
        if (box.text.startsWith("Save changes")) pageLaidOutMeanwhile();
    };
    reply();
    QTest::keyClicks(real.textEdit(), "Typed before closing.");
    ASSERT_TRUE(pageComing());
    dialogs.messageAnswers = {platform::vbYes};
    window.close();
    pageLaidOutMeanwhile();

    EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to this message?"});
    EXPECT_FALSE(window.isVisible());
    const QByteArray draft = lastDraft();
    const qsizetype typed = draft.indexOf("Typed before closing.");
    EXPECT_GE(typed, 0);
    EXPECT_GT(draft.indexOf(kFirstLine), typed);
    EXPECT_TRUE(draft.contains(kLastLine));
}

} // namespace
