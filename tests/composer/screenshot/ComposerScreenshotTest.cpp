// The composer on a real X display (Xvfb), holding a formatted reply: a picture of it is saved
// into the build folder to be looked at, not judged.
#include "composer/frmMessage.h"
#include "platform/editor/TextEditHtmlEditor.h"
#include "tests/composer/ComposerFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XvfbServer.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TempFolder;

namespace {

// The test searches for "agenda" from the top, so its first occurrence has to stay the bold one;
// the "Agenda" in the quoted subject comes later.
const char kReply[] =
    "<html><body><p>Hello Ann,</p><p>Thanks for the <b>agenda</b>. A few <i>notes</i>:</p>"
    "<ul><li>Monday is <font color='#C00000'>fine</font></li><li>I bring the slides</li></ul>"
    "<h2>Plan</h2><ol><li>Review</li><li>Decide</li></ol><p align='center'>Regards, Bob</p>"
    "<hr><p><font face='Arial' size=2>-----Original Message-----<br>From: Ann<br>"
    "Subject: Agenda</font></p></body></html>";

} // namespace

TEST(ComposerScreenshot, TheComposerHoldingAFormattedReply) {
    TempFolder folder;
    composer::frmMessage w;
    w.Services.addItem("Work (ann@example.com)");
    w.Services.setListIndex(0);
    w.txtTo.setText("ann@example.com");
    w.txtFrom.setText("bob@example.com");
    w.txtCc.setText("team@example.com");
    w.txtSubject.setText("Re: Agenda");
    w.txtAttach.setText("slides.pdf");
    w.FormatDisplay(1);
    w.show();
    w.SizeForm();
    // Nothing below is meaningful until the window is really on the display, so a window that
    // never appears ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    TextEditHtmlEditor* loaded =
        testing_support::loadRealEditor(w, folder.write("temp1.htm", kReply));
    ASSERT_TRUE(loaded);
    TextEditHtmlEditor& editor = *loaded;
    // The spy is attached before the caret moves, so the signal that follows the move cannot be
    // missed.
    QSignalSpy changed(&editor, &HtmlEditor::displayChanged);
    // The cursor that find() returns has the word selected, so the editor's current format becomes
    // that of bold text.
    editor.textEdit()->setTextCursor(editor.textEdit()->document()->find("agenda"));
    ASSERT_TRUE(changed.wait(testing_support::kBackstopMs));
    // The toolbar is read only after displayChanged, and 1 means the Bold button shows as pressed
    // for the selected word.
    EXPECT_EQ(w.tlb2.button("tlb2Bold")->value(), 1);

    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Only a failed save is an error here; the pixels are compared with nothing.
    EXPECT_TRUE(shot.save(QStringLiteral(VANTRO_SCREENSHOT), "PNG"));
}

// This program has its own main because the X server must be running, and both variables set,
// before QApplication is built and connects to a display. Locals are destroyed in reverse order:
// the application goes first, then the server, and last the folder holding the server's log.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TempFolder logs;
    testing_support::XvfbServer xserver;
    if (!xserver.start(logs.file("xvfb.log"))) {
        // The log is printed now because its temporary folder goes when main returns.
        fprintf(stderr, "Xvfb did not start: %s\n",
                testing_support::readBytes(logs.file("xvfb.log")).constData());
        return 1;
    }
    qputenv("DISPLAY", xserver.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
