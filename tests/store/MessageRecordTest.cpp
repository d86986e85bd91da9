/*
 * Checks how one line of an index file becomes a record and is written back, and how captions, day
 * numbers and file paths are derived from its fields. Fields keep their stored text, in which
 * commas and line breaks may be percent escapes; text() decodes it, while line() joins it as it
 * stands. A field that let a raw comma through would shift every later field, so several tests
 * parse a written line again. The path tests compare strings only, and a fake clock is put in
 * place just for new records, which are stamped with today's day.
 */
#include "store/MessageRecord.h"
#include "store/DayNumber.h"
#include "store/MessagePaths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

using namespace store;
using platform::ScopedService;
using testing_support::FakeClock;

TEST(MessageRecord, LinesOfFewerThanThirteenFieldsAreNoRecords) {
    // Fifteen fields: thirteen of the record and two extra ones. The first is exactly 16
    // characters long, so its comma is the 17th character.
    const QString longLine =
        QString::fromUtf16(u"id-of-sixteen-ch,2,to@x.test,\u012C\u2C00\u2C2C from,,,,html,"
                           u"Subject that runs past sixteen characters,Mon%2C 1 Jan,,7731,"
                           u"Work,extra\u2C2C,x");
    // What counts is the number of commas: twelve make a record even when every field is empty,
    // eleven do not. Fields after the 13th are kept in Extra, empty ones included, because line()
    // has to give them back.
    const struct {
        QString line;
        bool isRecord;
        QStringList extra;
    } cases[] = {
        {"", false, {}},
        {"x1,2,a,b,c,d,e,f,g,h,i,j", false, {}}, // 12 fields
        {"x1,2,a,b,c,d,e,f,g,h,i,j,k", true, {}},
        {"x1,2,a,b,c,d,e,f,g,h,i,j,k,l", true, {"l"}}, // an unescaped "," shifts the rest
        {"x1,2,a,b,c,d,e,f,g,h,i,j,k,,l,", true, {"", "l", ""}},
        {"x1,2,a,b,c,d,e,f,g,h,i,j,", true, {}}, // the 13th field empty
        {",,,,,,,,,,,", false, {}},
        // Long fields, commas on both sides of every eighth character, and characters that hold
        // a comma's byte (U+012C, U+2C00, U+2C2C) but are none.
        {longLine, true, {QString::fromUtf16(u"extra\u2C2C"), "x"}},
        {",,,,,,,,,,,,", true, {}},
    };
    for (const auto& c : cases) {
        const std::optional<MessageRecord> record = MessageRecord::parse(c.line);
        // Must stop the test on a mismatch, since the lines below dereference the record.
        ASSERT_EQ(record.has_value(), c.isRecord) << c.line.toStdString();
        if (!record) continue;
        EXPECT_EQ(record->Extra, c.extra);
        EXPECT_EQ(record->line(), c.line) << "a record is written back as read";
    }
    const MessageRecord long_ = *MessageRecord::parse(longLine);
    // A search for commas by byte instead of by whole 16-bit character would split this field.
    EXPECT_EQ(long_.From, QString::fromUtf16(u"\u012C\u2C00\u2C2C from"));
    EXPECT_EQ(long_.Subject, "Subject that runs past sixteen characters");
    EXPECT_EQ(long_.Account, "Work");
    const MessageRecord r = *MessageRecord::parse("x1,2,a,b,c,d,e,f,g,h,i,j,k,l");
    EXPECT_EQ(r.Id, "x1");
    EXPECT_EQ(r.Status, "2");
    EXPECT_EQ(r.Subject, "g");
    EXPECT_EQ(r.DayNumber, "j");
    // The account is the 13th field counted from the front, not the last one, so the surplus "l"
    // goes to Extra.
    EXPECT_EQ(r.Account, "k");
}

TEST(MessageRecord, StoredTextSurvivesARoundTripUnchanged) {
    // Lower-case escapes and a literal "%" must not be normalised by a rewrite.
    const QString line = "a1,4,Work,Joe <j@x.test>,,,,html,50%2c off%0d%0Anow,Mon%2C 1 Jan,"
                         "a.txt; b.gif,7731,Work";
    const MessageRecord record = *MessageRecord::parse(line);
    // Decoding and encoding again would turn "%2c" into "%2C" and change the line, so the stored
    // text has to be written as it was read.
    EXPECT_EQ(record.line(), line);
    EXPECT_EQ(record.text(RecordField::Subject), "50, off\r\nnow");
    EXPECT_EQ(record.text(RecordField::Date), "Mon, 1 Jan");
    // The names are separated by ";" and the space after it is not part of the name.
    EXPECT_EQ(record.attachmentNames(), (QStringList{"a.txt", "b.gif"}));
    EXPECT_EQ(record.dayNumber(), 7731);
}

TEST(MessageRecord, EscapedAndPlainFields) {
    // Holds a comma and a line break, the characters that would break a line of the index. Escaped
    // fields keep them as %2C, %0D and %0A; the others lose them, which leaves "Hello world".
    const QString value = "Hello, world\r\n";
    const QString escaped = "Hello%2C world%0D%0A";
    const QString plain = "Hello world";
    const struct {
        RecordField field;
        bool isEscaped;
    } fields[] = {
        {RecordField::Id, false},          {RecordField::Status, false},
        {RecordField::To, true},           {RecordField::From, true},
        {RecordField::ReplyTo, true},      {RecordField::Cc, true},
        {RecordField::Bcc, true},          {RecordField::Format, false},
        {RecordField::Subject, true},      {RecordField::Date, true},
        {RecordField::Attachments, false}, {RecordField::DayNumber, false},
        {RecordField::Account, false},
    };
    for (const auto& f : fields) {
        // A fresh record for each field, so any extra field after the round trip comes from the
        // one just set.
        MessageRecord record;
        record.setText(f.field, value);
        EXPECT_EQ(record.stored(f.field), f.isEscaped ? escaped : plain) << int(f.field);
        EXPECT_EQ(record.text(f.field), f.isEscaped ? value : plain) << int(f.field);
        // If a raw comma got through, the line would parse to 14 fields and Extra would not be
        // empty.
        const std::optional<MessageRecord> back = MessageRecord::parse(record.line());
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(back->Extra.isEmpty()) << "no field may shift the later ones";
    }
    // A typed "%2C" is shown as ",", since "%" itself is not escaped.
    MessageRecord record;
    record.setText(RecordField::Subject, "50%2C off");
    EXPECT_EQ(record.text(RecordField::Subject), "50, off");
}

// Several codes share one View menu item: 1, 6 and 9 are all Outbox, and 0, 10 and 11 are all
// Sent. Codes 3, 7, 8 and 12 have an empty item, so no menu entry governs them.
TEST(MessageRecord, StatusTable) {
    const struct {
        int code;
        const char* caption;
        const char* icon;
        const char* menuItem;
        const char* menuCaption;
    } rows[] = {
        {0, " (sent)", "sent", "mnuViewSent", "Sent"},
        {1, " (outbox: forwarded)", "forwarded", "mnuViewOutbox", "Outbox"},
        {2, " (forwarded)", "forwarded", "mnuViewForwarded", "Forwarded / Responded"},
        {3, " (deleted)", "deleted", "", ""},
        {4, " (unmatched)", "alert", "mnuViewHeld", "Unmatched"},
        {5, " (drafts)", "drafts", "mnuViewDrafts", "Drafts"},
        {6, " (outbox: autoresponder)", "autoresponder", "mnuViewOutbox", "Outbox"},
        {7, " (forwarded + auto response sent)", "forwardauto", "", ""},
        {8, " (auto response sent)", "autoresponder", "", ""},
        {9, " (outbox)", "outbox", "mnuViewOutbox", "Outbox"},
        {10, " (sent: forwarded)", "forwarded_sent", "mnuViewSent", "Sent"},
        {11, " (sent: autoresponder)", "autoresponder_sent", "mnuViewSent", "Sent"},
        {12, " (delivery failed)", "undelivered", "", ""},
    };
    for (const auto& row : rows) {
        const std::optional<MessageStatusInfo> info = statusInfo(row.code);
        ASSERT_TRUE(info.has_value()) << row.code;
        EXPECT_EQ(static_cast<int>(info->status), row.code);
        EXPECT_EQ(info->caption, row.caption);
        EXPECT_EQ(info->icon, row.icon);
        EXPECT_EQ(viewMenuItem(info->view), row.menuItem);
        EXPECT_EQ(viewMenuCaption(info->view), row.menuCaption);
        EXPECT_EQ(statusCode(info->status), QString::number(row.code));
    }
    // The numbers just outside the table at either end. -1 is also what statusNumber() gives for
    // text it can't read, so such a record has no status entry.
    EXPECT_FALSE(statusInfo(13).has_value());
    EXPECT_FALSE(statusInfo(-1).has_value());

    // The number is read leniently, but the pending and deleted checks compare the stored text
    // exactly. So "03" reads as 3 without counting as deleted, and " 9" reads as 9 without
    // counting as pending.
    const struct {
        QString code;
        int number;
        bool pending;
        bool deleted;
    } codes[] = {
        {"1", 1, true, false},   {"6", 6, true, false},   {"9", 9, true, false},
        {"3", 3, false, true},   {"03", 3, false, false}, {" 9", 9, false, false},
        {"x", -1, false, false}, {"", -1, false, false},
    };
    for (const auto& c : codes) {
        MessageRecord record;
        record.Status = c.code;
        EXPECT_EQ(record.statusNumber(), c.number) << c.code.toStdString();
        EXPECT_EQ(isPendingCode(c.code), c.pending) << c.code.toStdString();
        EXPECT_EQ(record.hasStatus(MessageStatus::StatusDeleted), c.deleted)
            << c.code.toStdString();
    }
}

// Unreadable or missing text must still give a number. An empty field is day 0, trailing
// characters are dropped ("12345678x" gives 12345678), and a fraction is rounded, so 7.5 becomes
// 8. The ten-digit value still fits a 32-bit int.
TEST(MessageRecord, DayNumberFieldReadsLeniently) {
    const struct {
        QString field;
        int day;
    } cases[] = {{"", 0},
                 {"7731", 7731},
                 {"0", 0},
                 {"-3", -3},
                 {"123456789", 123456789},
                 {"1234567890", 1234567890},
                 {"0077", 77},
                 {"77 ", 77},
                 {"7.5", 8},
                 {"12345678x", 12345678}};
    for (const auto& c : cases) {
        MessageRecord record;
        record.DayNumber = c.field;
        EXPECT_EQ(record.dayNumber(), c.day) << c.field.toStdString();
    }
}

TEST(MessageRecord, NewRecordsCarryTodaysDayNumber) {
    // One minute before midnight, to show that the time of day does not push the number on to the
    // next day. The clock is declared before the ScopedService and so is destroyed after it.
    FakeClock clock(QDateTime(QDate(2024, 3, 7), QTime(23, 59)));
    ScopedService<platform::Clock> useClock(clock);
    // An automatic reply too: an empty day would count as day 0 and be purged before sending.
    MessageRecord reply =
        newMessageRecord("2au_x1", MessageStatus::StatusOutboxAutoresponder, "Box");
    EXPECT_EQ(reply.Status, "6");
    EXPECT_EQ(reply.DayNumber, QString::number(DayNumber(QDate(2024, 3, 7))));
    EXPECT_EQ(reply.Account, "Box");
    reply.setText(RecordField::Subject, "Re: Hello, world");
    // The fields nobody set stay empty but keep their commas, so the account is still the 13th.
    // The day is written out here as 7731, which also pins the value that DayNumber() returned
    // above.
    EXPECT_EQ(reply.line(), "2au_x1,6,,,,,,,Re: Hello%2C world,,,7731,Box");
}

TEST(MessageRecord, FilesOfARecordLieInItsAccountFolder) {
    const QString profile = "/p/profiles/Default/";
    MessageRecord record = *MessageRecord::parse("x1,2,Work,,,,,,,,a.txt; b.gif,1,Work");
    EXPECT_EQ(MailboxFolder(profile, "Work"), "/p/profiles/Default/Work/");
    // The page, text and .hre files come first, then one file for each attachment, named by the Id
    // followed directly by the attachment's name: "x1" and "a.txt" give "x1a.txt".
    EXPECT_EQ(MessageFiles(profile, record),
              (QStringList{"/p/profiles/Default/Work/x1.htm", "/p/profiles/Default/Work/x1.txt",
                           "/p/profiles/Default/Work/x1.hre", "/p/profiles/Default/Work/x1a.txt",
                           "/p/profiles/Default/Work/x1b.gif"}));
    // Here the profile folder has no trailing slash, and the path still gets exactly one.
    EXPECT_EQ(MessageBodyFile("/p", "Work", "1a2b3c"), "/p/Work/1a2b3c.htm");
    EXPECT_EQ(StoredAttachmentFile("/p", "Work", "1a2b3c", "report.pdf"),
              "/p/Work/1a2b3creport.pdf");
    EXPECT_EQ(InboxIndex(profile, "Default"), "/p/profiles/Default/Default.mhd");
    EXPECT_EQ(OutboxIndex(profile, "Default"), "/p/profiles/Default/Default.mhe");
    EXPECT_EQ(IndexOfList(profile, "Default", kMailOut), OutboxIndex(profile, "Default"));
    // A name that is neither list gives an empty path, which callers have to check for before
    // opening a file.
    EXPECT_EQ(IndexOfList(profile, "Default", "Mail Sent"), "");
    EXPECT_EQ(TextFileOfPage("/p/Work/x1.htm"), "/p/Work/x1.txt");
}

TEST(MessageRecord, NamesFromRecordsNeverLeaveTheirFolder) {
    const QString profile = "/p";
    // A mailbox name that points elsewhere is refused with an empty path. An Id or attachment name
    // is instead cut down to its last part, so "../../x1" becomes "x1".
    EXPECT_EQ(MailboxFolder(profile, "../other"), "");
    EXPECT_EQ(MessageBodyFile(profile, "..", "x1"), "");
    EXPECT_EQ(MessageBodyFile(profile, "Work", "../../x1"), "/p/Work/x1.htm");
    EXPECT_EQ(MessageBodyFile(profile, "Work", "/.."), "") << "an Id that cleans to nothing";
    EXPECT_EQ(StoredAttachmentFile(profile, "Work", "x1", "../../etc/passwd"), "/p/Work/x1passwd");
    // A backslash separates folders here as "/" does, so only "a.txt" is left of the Windows path.
    EXPECT_EQ(StoredAttachmentFile(profile, "Work", "x1", "C:\\tmp\\a.txt"), "/p/Work/x1a.txt");
    // A profile with no folder keeps no files, least of all in "/".
    EXPECT_EQ(MailboxFolder("", "Work"), "");
    EXPECT_EQ(MessageBodyFile("", "Work", "x1"), "");
}
