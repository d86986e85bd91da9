// The POP3 reply reader on bodies cut into pieces anywhere: the bytes of every body, unstuffed,
// and the replies' ends must not depend on where the connection's reads fall.
#include "platform/pop3/Pop3Replies.h"

#include <QList>

#include <gtest/gtest.h>

using platform::pop3::Pop3ReplyReader;

namespace {

// The body a multi-line reply carries, read a line at a time: a line begins after CR LF (a lone
// LF does not end one), its first dot is dropped, and the line "." ends the body.
QByteArray unstuffed(const QByteArray& wire) {
    QByteArray body;
    qsizetype at = 0;
    while (at < wire.size()) {
        if (wire.mid(at, 3) == ".\r\n") break;
        if (wire[at] == '.') ++at;
        const qsizetype end = wire.indexOf("\r\n", at);
        const qsizetype next = end < 0 ? wire.size() : end + 2;
        body += wire.mid(at, next - at);
        at = next;
    }
    return body;
}

struct Read {
    QByteArray bodies; // every body, each followed by "|"
    int ends = 0;
    bool ok = true;
};

// Two replies of `wire` each (the second to show where the first ended), taken in pieces
// that end at the positions in `cuts`.
Read readInPieces(const QByteArray& wire, const QList<qsizetype>& cuts) {
    Read read;
    Pop3ReplyReader reader;
    reader.onBody = [&](const char* data, size_t size) {
        read.bodies.append(data, qsizetype(size));
    };
    reader.onEnd = [&](bool) {
        read.bodies += '|';
        ++read.ends;
    };
    reader.expect(true);
    reader.expect(true);
    const QByteArray all = "+OK\r\n" + wire + "+OK\r\n" + wire;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        read.ok = read.ok && reader.take(all.constData() + from, size_t(cut - from));
        from = cut;
    }
    read.ok = read.ok && reader.take(all.constData() + from, size_t(all.size() - from));
    return read;
}

} // namespace

TEST(Pop3Replies, BodiesAreUnstuffedAlikeWhereverTheReadsFall) {
    const QByteArray wires[] = {
        ".\r\n",
        "plain\r\nlines\r\n.\r\n",
        "..\r\n...x\r\n..\r\n.\r\n",
        "a\n.b\r\n.c\n.\r\n.\r\n",   // after a lone LF a dot is a dot
        ".\rx\r\n..\r\r\n.\r\n",     // ".\r" not followed by LF
        "\r\n\r\n.\r\n",             // empty lines
        "x\r\r\n.y\r\n\n.\r\n.\r\n", // CR CR LF, then a line of a lone LF
        "long " + QByteArray(300, 'z') + "\r\n.." + QByteArray(40, '.') + "\r\n.\r\n",
    };
    for (const QByteArray& wire : wires) {
        SCOPED_TRACE(wire.toPercentEncoding().constData());
        const QByteArray body = unstuffed(wire);
        const QByteArray expected = body + '|' + body + '|';
        const Read whole = readInPieces(wire, {});
        EXPECT_TRUE(whole.ok);
        EXPECT_EQ(whole.bodies, expected);
        EXPECT_EQ(whole.ends, 2);
        const qsizetype length = 5 + wire.size(); // the first reply
        for (qsizetype cut = 1; cut < length + 5; ++cut) {
            const Read split = readInPieces(wire, {cut});
            ASSERT_EQ(split.bodies, expected) << "cut at " << cut;
            for (qsizetype second = cut + 1; second < std::min(cut + 4, length + 5); ++second)
                ASSERT_EQ(readInPieces(wire, {cut, second}).bodies, expected)
                    << "cuts at " << cut << ", " << second;
        }
        QList<qsizetype> everyByte;
        for (qsizetype k = 1; k < 2 * length; ++k)
            everyByte.append(k);
        EXPECT_EQ(readInPieces(wire, everyByte).bodies, expected);
    }
}

// Replies to commands sent ahead come in the same reads as the one a caller waits for; the
// reader ends no more replies than the caller is bound to, and keeps the bytes after them, in
// order, for the handlers of the caller that takes them next.
TEST(Pop3Replies, BytesAfterTheBoundAreHeldInOrderForTheNextHandlers) {
    const QByteArray first = "+OK\r\none\r\n.\r\n";
    const QByteArray all = first + "-ERR no such message\r\n+OK\r\n..three\r\n.\r\n+OK\r\n";
    // The first read ends anywhere after the first reply: the bound falls inside it or at its
    // end, and the second read comes while bytes of the first may be held.
    for (qsizetype cut = first.size(); cut <= all.size(); ++cut) {
        SCOPED_TRACE(cut);
        Pop3ReplyReader reader;
        QByteArray seen;
        const auto handlers = [&](const char* who) {
            reader.onStatus = [&seen, who](const QByteArray& status, bool) {
                seen += QByteArray(who) + ':' + status + ' ';
            };
            reader.onBody = [&seen](const char* data, size_t size) {
                seen.append(data, qsizetype(size));
            };
            reader.onEnd = [&seen](bool) { seen += '|'; };
        };
        for (bool multiLine : {true, true, true, false})
            reader.expect(multiLine);
        handlers("a");
        reader.endAtMost(1);
        ASSERT_TRUE(reader.take(all.constData(), size_t(cut)));
        EXPECT_EQ(seen, "a:+OK one\r\n|");
        EXPECT_EQ(reader.holds(), cut > first.size());
        EXPECT_EQ(reader.awaited(), 3u);
        EXPECT_EQ(reader.wanted(), 0u);

        handlers("b");
        reader.endAtMost(2);
        ASSERT_TRUE(reader.take(all.constData() + cut, size_t(all.size() - cut)));
        ASSERT_TRUE(reader.takeHeld());
        EXPECT_EQ(seen, "a:+OK one\r\n|b:-ERR no such message |b:+OK .three\r\n|");
        EXPECT_EQ(reader.wanted(), 0u);
        handlers("c");
        reader.endAtMost(-1);
        ASSERT_TRUE(reader.takeHeld());
        EXPECT_EQ(reader.awaited(), 0u);
        EXPECT_FALSE(reader.holds());
        EXPECT_TRUE(seen.endsWith("|c:+OK |"));
    }
}
