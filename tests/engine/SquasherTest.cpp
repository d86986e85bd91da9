/*
 * Checks how a message's subject and body are shortened to a maximum number of characters. One
 * table drives SquashText alone; the tests after it go through the local squash helper, which runs
 * SquashMessage with a maximum and one of three layouts: the parts kept apart, joined in the
 * subject, or joined in the body. The last test writes small option files and reads the maximum
 * and the layout back from them.
 */
#include "engine/Squasher.h"
#include "core/SquasherFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using core::SquasherOptions;
using core::SquashLayout;
using engine::SquashMessage;
using engine::SquashText;
using testing_support::TempFolder;

namespace {

const QString kForty = "Subject of exactly forty characters long"; // 40
const QString kLongBody = QString("word ").repeated(40);           // 200

struct Squashed {
    QString subject, body;
};

// The body goes in as a copy because SquashMessage overwrites that argument with its result.
// out.value() gives an empty string for a missing entry, so a list of the wrong size fails the
// checks here instead of stopping the program.
Squashed squash(const QString& subject, const QString& body, const QString& format, double max,
                SquashLayout layout) {
    QString inOut = body;
    const QStringList out = SquashMessage(subject, inOut, format, SquasherOptions{max, layout});
    EXPECT_EQ(out.size(), 2);
    EXPECT_EQ(out.value(1), inOut) << "the body argument holds the squashed body too";
    return {out.value(0), out.value(1)};
}

} // namespace

TEST(SquashText, KeepsCharactersCollapsesAndCuts) {
    struct Case {
        const char* what;
        QString text;
        // A double, because the option can hold a fraction; the cut rounds it half to even, so 2.5
        // keeps two characters and 3.5 keeps four.
        double max;
        QString format;
        QString expected;
    };
    // In the first row the accented letters, comma, colon, @ and hyphen go while . ? ! stay; the
    // blanks on both sides of the dropped hyphen then meet and collapse into one. In the plain
    // text rows only the < > / of a tag go, so its letters remain.
    const QList<Case> cases = {
        {"accents, punctuation and @ dropped; comma-blank leaves the blank",
         "Caf\u00e9, na\u00efve: a@b.c - ok?!", 80, "", "Caf nave ab.c ok?!"},
        {"three blank lines become one line break", "a\r\n\r\n\r\n\r\nb", 80, "text", "a\r\nb"},
        {"four blanks become one", "a    b", 80, "", "a b"},
        {"plain text keeps the letters of a tag", "<b>bold</b>", 80, "text", "bboldb"},
        {"empty format is plain text too", "<i>x</i>", 80, "", "ixi"},
        {"html: tags removed", "<p>Hello <b>you</b></p>", 80, "html", "Hello you"},
        {"html: the head dropped, an entity leaves its letters",
         "<html><head><title>Head</title></head><BODY bgcolor=x><p>Body&nbsp;text</p></body>", 80,
         "html", "Bodynbsptext"},
        {"html without text keeps the text as it was", "<br><hr>", 80, "html", "brhr"},
        {"cut to the maximum", "abcdefghij", 4, "", "abcd"},
        {"a fraction cuts half to even (2.5 -> 2)", "abcdefghij", 2.5, "", "ab"},
        {"a fraction cuts half to even (3.5 -> 4)", "abcdefghij", 3.5, "", "abcd"},
        {"a length within a fractional maximum stays", "abc", 3.5, "", "abc"},
        {"a negative length cuts to nothing", "abc", -1, "", ""},
        {"single line breaks stay", "a\r\nb", 80, "", "a\r\nb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SquashText(c.text, c.max, c.format), c.expected) << c.what;
}

TEST(SquashMessage, LayoutsFollowTheWorkedExample) {
    // The expected lengths below are worked out from a subject of 40, so a changed constant stops
    // the test here.
    ASSERT_EQ(kForty.size(), 40);
    const Squashed original = squash(kForty, kLongBody, "", 80, SquashLayout::Original);
    // Each part has the maximum to itself in this layout: 40 characters of subject fit in 80, and
    // the 200 of the body are cut to 80.
    EXPECT_EQ(original.subject, kForty);
    EXPECT_EQ(original.body, kLongBody.left(80));

    // Subject cut to 27 (26.67 rounded), body to 80 - 27 - 2 = 51, joined by a blank.
    const Squashed inSubject = squash(kForty, kLongBody, "", 80, SquashLayout::AllInSubject);
    // The subject's share is a third of the maximum, 80 / 3 = 26.67. The result has 27 + 1 + 51 =
    // 79 characters, one below the maximum.
    EXPECT_EQ(inSubject.subject, kForty.left(27) + " " + kLongBody.left(51));
    EXPECT_EQ(inSubject.subject.size(), 79);
    // The part whose text has moved to the other one is left as "_", not empty.
    EXPECT_EQ(inSubject.body, "_");

    const Squashed inBody = squash(kForty, kLongBody, "", 80, SquashLayout::AllInBody);
    // The body's share is 50 here, one less than in the subject layout, so the whole is 27 + 1 +
    // 50 = 78 characters.
    EXPECT_EQ(inBody.body, kForty.left(27) + " " + kLongBody.left(50));
    EXPECT_EQ(inBody.subject, "_");
}

TEST(SquashMessage, LineBreaksBecomeBlanksOnlyInTheSubjectLayout) {
    const QString body = "one\r\ntwo";
    EXPECT_EQ(squash("s", body, "", 80, SquashLayout::AllInSubject).subject, "s one two");
    EXPECT_EQ(squash("s", body, "", 80, SquashLayout::AllInBody).body, "s one\r\ntwo");
    EXPECT_EQ(squash("s", body, "", 80, SquashLayout::Original).body, body);
}

TEST(SquashMessage, HtmlBodyLosesItsTagsTheSubjectKeepsItsLetters) {
    const Squashed s = squash("<b>Hi</b>", "<html><head>x</head><body><p>Text</p></body></html>",
                              "html", 80, SquashLayout::Original);
    // The subject is treated as plain text even when the format is html: only the tag signs go and
    // the letters b stay.
    EXPECT_EQ(s.subject, "bHib");
    EXPECT_EQ(s.body, "Text");
}

TEST(SquashMessage, TinyMaximaNeverGiveALongerCopy) {
    // With the sums of the worked example a maximum of 1 leaves 1 - 0 - 2 = -1 characters for the
    // body, so a share below zero must cut to nothing.
    for (const double max : {1.0, 2.0, 3.0}) {
        for (const SquashLayout layout :
             {SquashLayout::Original, SquashLayout::AllInSubject, SquashLayout::AllInBody}) {
            const Squashed s = squash(kForty, kLongBody, "", max, layout);
            // Picks the part that carries the joined text; in the original layout that is the
            // subject, and the body is checked by the second expectation.
            const QString text = layout == SquashLayout::AllInSubject ? s.subject
                                 : layout == SquashLayout::AllInBody  ? s.body
                                                                      : s.subject;
            EXPECT_LE(text.size(), max) << "max " << max << " layout " << int(layout);
            EXPECT_LE(s.body.size(), std::max(max, 1.0));
        }
    }
}

TEST(SquasherOptions, ReadFromTheOptionFile) {
    struct Case {
        const char* what;
        QByteArray file; // empty: no file
        double max;
        SquashLayout layout;
    };
    // A line is name, index, value. The layout is the index of the PSquashFormat line that says
    // True. A maximum that rounds to 0, is negative or exceeds 32767 falls back to 80, while 2.5
    // is kept unrounded.
    const QList<Case> cases = {
        {"no file", "", 80, SquashLayout::Original},
        {"160 and layout 1",
         "PTxtSquashChars,0,160\r\nPSquashFormat,0,False\r\n"
         "PSquashFormat,1,True\r\nPSquashFormat,2,False\r\n",
         160, SquashLayout::AllInSubject},
        {"layout 2", "PSquashFormat,2,True\r\n", 80, SquashLayout::AllInBody},
        {"an unknown layout acts as 0", "PSquashFormat,7,True\r\n", 80, SquashLayout::Original},
        {"0 gives 80", "PTxtSquashChars,0,0\r\n", 80, SquashLayout::Original},
        {"-5 gives 80", "PTxtSquashChars,0,-5\r\n", 80, SquashLayout::Original},
        {"above 32767 gives 80", "PTxtSquashChars,0,40000\r\n", 80, SquashLayout::Original},
        {"a fraction stays", "PTxtSquashChars,0,2.5\r\n", 2.5, SquashLayout::Original},
        {"0.4 rounds to 0: 80", "PTxtSquashChars,0,0.4\r\n", 80, SquashLayout::Original},
        {"the later line wins; short lines ignored",
         "PTxtSquashChars,0,100\r\nPTxtSquashChars,0,120\r\nPTxtSquashChars,5\r\n", 120,
         SquashLayout::Original},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        // dir.file only names a path, so the first case reads a file that does not exist.
        const QString path =
            c.file.isEmpty() ? dir.file("sDefault.prf") : dir.write("sDefault.prf", c.file);
        const SquasherOptions options = core::ReadSquasherOptions(path);
        EXPECT_EQ(options.maxLength, c.max) << c.what;
        EXPECT_EQ(options.layout, c.layout) << c.what;
    }
}
