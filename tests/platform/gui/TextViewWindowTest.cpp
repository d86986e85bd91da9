/*
 * Loads a file of mixed line ends and non-ASCII bytes into a viewer window, then an absent one
 * into the same window.
 */
#include "platform/TextViewWindow.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextViewer, TheViewerWindowShowsTheFileReadOnly) {
    testing_support::TempFolder folder;
    // FC and DF are single-byte ü and ß, not valid UTF-8. The e is written \x65 because a plain e
    // would be read as part of the escape \xDF.
    const QString log = folder.write("mail_errors.txt", "Errors sending mail\r\n\r\nline\rnext\n"
                                                        "Gr\xFC\xDF\x65\r\n");
    TextViewWindow window;
    EXPECT_TRUE(window.loadFile(log));
    EXPECT_EQ(window.toPlainText(),
              QString::fromUtf8("Errors sending mail\n\nline\nnext\nGrüße\n"));
    EXPECT_EQ(window.windowTitle(), "mail_errors.txt - Vantro");
    EXPECT_TRUE(window.isReadOnly());

    // A failed load also clears the text of the earlier file.
    EXPECT_FALSE(window.loadFile(folder.file("absent.txt")));
    EXPECT_EQ(window.toPlainText(), "");
}
