// The message shown for each result of the Extract step.
#include "installer/Extraction.h"
#include "installer/MessageBoxes.h"
#include "installer/ResultMessages.h"
#include "tests/installer/support/ExtractionRun.h"

#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;

// Only code 0 returns true. Codes 221 and FolderRefused return false without a box, so a false
// result does not mean the user was told something. The other messages end with text 41, most with
// a cause placed before it.
TEST(InstallerResultMessages, EveryCodeGivesItsTexts) {
    ExtractionRun x;
    const TextStrings& t = x.run.texts;
    const QString crlf = "\r\n";
    struct Case {
        int code;
        QString text;
    } cases[] = {
        {0, ""},
        {1, t[41]},
        {2, t[37] + crlf + t[41]},
        {3, t[37] + crlf + t[41]},
        {9, t[37] + crlf + t[41]},
        {51, t[37] + crlf + t[41]},
        {4, t[30] + crlf + crlf + t[41]},
        {8, t[30] + crlf + crlf + t[41]},
        {10, t[43] + crlf + t[41]},
        {50, t[39] + crlf + t[41]},
        {82, t[51] + crlf + t[41]},
        {220, t[40] + crlf + t[41]},
        {221, ""},
        {11, t[41]},
        {80, t[41]},
        {result::FolderRefused, ""},
    };
    for (const Case& c : cases) {
        // The recorded boxes are shared by all rows, so without clearing them the count of one
        // would fail from the second message on.
        x.boxes.shown.clear();
        EXPECT_EQ(ShowExtractionResult(x.run, c.code, nullptr), c.code == 0) << c.code;
        if (c.text.isEmpty()) {
            EXPECT_TRUE(x.boxes.shown.isEmpty()) << c.code;
            continue;
        }
        ASSERT_EQ(x.boxes.shown.size(), 1) << c.code;
        EXPECT_EQ(x.boxes.shown[0].text, c.text) << c.code;
        EXPECT_EQ(x.boxes.shown[0].caption, "Extraction Test");
        EXPECT_EQ(x.boxes.shown[0].style, mb::Ok | mb::IconError);
    }
    // The table compares the messages with the same text list they are built from. This check pins
    // the actual wording and the empty line between the cause and the closing text.
    EXPECT_EQ(t[30] + crlf + crlf + t[41],
              "Out of memory.\r\nTry closing some other programs.\r\n\r\nThe selected file(s) "
              "couldn't get extracted.");
}

// Automatic mode silences the warning only: code 2 still shows its box. The warning returns false
// all the same, so silence is not success.
TEST(InstallerResultMessages, WarningIsSilentInAnAutomaticRun) {
    ExtractionRun x;
    x.run.options.AutoExtract = true;
    EXPECT_FALSE(ShowExtractionResult(x.run, result::Warning, nullptr));
    EXPECT_TRUE(x.boxes.shown.isEmpty());
    EXPECT_FALSE(ShowExtractionResult(x.run, 2, nullptr));
    EXPECT_EQ(x.boxes.shown.size(), 1);
}
