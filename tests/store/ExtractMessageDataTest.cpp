/*
 * Sections in a message data file are framed by a start line and an END line that carry their
 * name. The test reads sections from three small files and one missing file. Reading goes from the
 * top, collects the lines after the first start line and stops at the first end line of that name,
 * or at the end of the file.
 */
#include "store/MessageData.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace store;
using testing_support::TempFolder;

TEST(ExtractMessageData, ReadsTheFirstSectionOfThatName) {
    TempFolder dir;
    // The header section holds its own start line a second time, which counts as content. Its end
    // line stops the reading, so the later section with "second" is not reached.
    const QString received = dir.write("x1.hre", "--- ATTACHMENT HEADERS ---\r\n"
                                                 "\r\n"
                                                 "--- END ATTACHMENT HEADERS ---\r\n"
                                                 "--- MESSAGE HEADER ---\r\n"
                                                 "From: a@b.test\r\n"
                                                 "Subject: Hi\r\n"
                                                 "--- MESSAGE HEADER ---\r\n"
                                                 "--- END MESSAGE HEADER ---\r\n"
                                                 "--- MESSAGE RECIPRIENTS ---\r\n"
                                                 "--- END MESSAGE RECIPRIENTS ---\r\n"
                                                 "--- MESSAGE HEADER ---\r\n"
                                                 "second\r\n"
                                                 "--- END MESSAGE HEADER ---\r\n");
    // The end line comes first and stops the search at once, so "late" is not found although a
    // proper section follows.
    const QString endFirst = dir.write("y.hre", "--- END MESSAGE HEADER ---\r\n"
                                                "--- MESSAGE HEADER ---\r\n"
                                                "late\r\n"
                                                "--- END MESSAGE HEADER ---\r\n");
    // Neither an end line nor a line end after the last line: both lines must still come back.
    const QString open = dir.write("z.hre", "--- ORIGINAL MESSAGE DETAILS ---\r\n"
                                            "Date: today\r\n"
                                            "To: b@c.test");
    const struct {
        QString file;
        QString section;
        // The result is not an empty list when there is nothing to return, but a list with one
        // empty line. A caller therefore cannot tell an empty section, an absent one, a missing
        // file and a section of one blank line apart.
        QStringList lines;
    } cases[] = {
        // The start line itself is never content; a second start line inside is.
        {received, "MESSAGE HEADER", {"From: a@b.test", "Subject: Hi", "--- MESSAGE HEADER ---"}},
        // A received message without attachments: its block is one empty line.
        {received, "ATTACHMENT HEADERS", {""}},
        {received, "MESSAGE RECIPRIENTS", {""}},      // empty section
        {received, "ORIGINAL MESSAGE DETAILS", {""}}, // no such section
        {received, "message header", {""}},           // names compare with case
        {endFirst, "MESSAGE HEADER", {""}},           // an end line first stops reading
        {open, "ORIGINAL MESSAGE DETAILS", {"Date: today", "To: b@c.test"}}, // no end line
        {dir.file("missing.hre"), "MESSAGE HEADER", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractMessageData(c.file, c.section), c.lines) << c.section.toStdString();
}
