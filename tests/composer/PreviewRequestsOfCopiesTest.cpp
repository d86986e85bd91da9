// The Mail Out copy of a reply or a forward that takes the original's inline picture along shows
// that picture in the preview: the copy's page names it by its content id, and the copy keeps
// the picture under its own id, where the preview serves it.
#include "mainwindow/MessagePreview.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WebPageWait.h"

#include <QImage>

using namespace testing_support;
using platform::controls::CheckBox;

namespace {

class PreviewRequestsOfCopies : public ComposerOpenFixture {
protected:
    // The received message m1, whose page shows its picture logo.png by the content id logo@x.
    void receivedWithPicture() {
        QImage square(20, 20, QImage::Format_RGB32);
        square.fill(Qt::darkGreen);
        ASSERT_TRUE(square.save(profile() + "home/m1logo.png"));
        write(store::MessageDataFile(profile(), "home", "m1"),
              "--- ATTACHMENT HEADERS ---\r\nlogo@x,logo.png\r\n"
              "--- END ATTACHMENT HEADERS ---\r\n");
        QString received = kReceived;
        received.replace(",,8500", ",logo.png,8500");
        addMessage(store::kMailIn, received, false);
        write(profile() + "home/m1.htm", kPage);
    }

    // The Mail Out copy saved from the composer, as its preview shows it.
    void previewCopy(const QString& id) {
        showTab(store::kMailOut);
        w.PViewMessage[0].setValue(CheckBox::Checked);
        w.show();
        platform::controls::ListItem* row = nullptr;
        for (int i = 1; i <= w.ListView1.count(); ++i)
            if (w.ListView1.item(i)->tag() == id) row = w.ListView1.item(i);
        ASSERT_TRUE(row) << id.toStdString();
        w.ListView1.setSelectedItem(row);
        QSignalSpy done(w.Viewer1, &platform::BrowserView::documentComplete);
        w.ListView1_ItemClick(row);
        ASSERT_TRUE(done.wait(kPageOutcomeMs));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w.Viewer1->showing() == platform::WebPageView::Showing::Page; },
            kPageOutcomeMs));
    }

    static constexpr char kPage[] = "<p><img src=\"cid:logo@x\"></p><p>Body</p>";
};

TEST_F(PreviewRequestsOfCopies, AReplyAndAForwardShowTheOriginalsPicture) {
    receivedWithPicture();
    const struct {
        const char* what;
        void (mainwindow::frmPrefsForwards::*open)();
    } copies[] = {{"reply", &mainwindow::frmPrefsForwards::ReplyToMessage},
                  {"forward", &mainwindow::frmPrefsForwards::ForwardMessage}};
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.what);
        showTab(store::kMailIn);
        composer.bChanged = false;
        dialogs.messageAnswers = {platform::vbNo}; // the other attachments stay behind
        (w.*copy.open)();
        editor.html = kPage;
        const std::optional<QString> id = composer.SaveMessage(9);
        ASSERT_TRUE(id && !id->isEmpty());
        previewCopy(*id);
        EXPECT_EQ(loadedPictureWidth(*w.Viewer1, 0), 20);
    }
}

// A filter's forward copy keeps the pictures under its own id, beside a side file of its own.
TEST(PreviewRequestsOfForwardCopies, AFiltersForwardShowsTheOriginalsPicture) {
    ScreeningProfile p;
    p.host.setOption("PMime", 0, "True");
    p.addFilter("Forward", {"True,For all messages,on"}, ",,one@q.org,,,,,,,,");
    FakePop3Server server;
    server.addMessage(readBytes(QString(VANTRO_FIXTURES) + "/mime/inline-square.eml"), "m-1");
    ASSERT_EQ(p.pickup(server, {}), QList<engine::StoreResult>{engine::StoreResult::Stored});
    const auto copy = store::MessageRecord::parse(p.outboxLines().value(0));
    ASSERT_TRUE(copy);

    platform::WebPageView view;
    const mainwindow::PreviewMessage message{copy->Account, copy->Id};
    QObject::connect(&view, &platform::BrowserView::documentComplete,
                     [&] { mainwindow::DecoratePreview(view, p.profile.path(), message, false); });
    view.widget()->resize(500, 300);
    view.widget()->show();
    ASSERT_EQ(showPage(view, store::MessageBodyFile(p.profile.path(), *copy)),
              platform::WebPageView::Showing::Page);
    EXPECT_EQ(loadedPictureWidth(view, 0), 64);
}

} // namespace
