#pragma once
// Reads POP3 replies out of the bytes of a connection as they come: many replies in one piece or
// one reply over many pieces, which is what a pipelined session receives. A reply is its status
// line and, for a multi-line reply that is +OK, its body up to the line "." that ends it, with
// the dot of every dot-stuffed line removed (RFC 1939), byte for byte otherwise.
//
// Server data is untrusted: a status line that is neither +OK nor -ERR, a status line longer
// than any server sends, or bytes when no reply is awaited make the reader fail for good.

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>

namespace platform::pop3 {

class Pop3ReplyReader {
public:
    // Called for each reply in order: its status line (without CR LF), then the pieces of its
    // body, then its end. A piece is valid during its call only.
    std::function<void(const QByteArray& status, bool ok)> onStatus;
    std::function<void(const char* data, size_t size)> onBody;
    std::function<void(bool ok)> onEnd;

    // One more reply is awaited; `multiLine`: a +OK reply to it carries a body.
    void expect(bool multiLine) { awaited_.push_back(multiLine); }
    // Reads the next bytes. False once the bytes are not POP3 replies (and from then on).
    bool take(const char* data, size_t size);
    // Replies awaited and not yet complete.
    size_t awaited() const { return awaited_.size(); }

    // Ends at most `replies` more replies; the bytes after the last of them are held back, not
    // read: they answer commands sent ahead, which a later caller reads with handlers of its
    // own (see takeHeld). Negative: no bound, which is where a reader starts.
    void endAtMost(int replies) { bound_ = replies; }
    // The replies the reader may end now: those awaited, within the bound.
    size_t wanted() const {
        return bound_ < 0 ? awaited_.size() : std::min(awaited_.size(), size_t(bound_));
    }
    // Bytes held back at the bound, which come before any the connection has not read yet.
    bool holds() const { return !held_.isEmpty(); }
    // Reads the bytes held back, within the present bound; false as take().
    bool takeHeld();
    bool failed() const { return failed_; }

private:
    const char* takeStatus(const char* p, const char* end);
    const char* takeBody(const char* p, const char* end);
    void endReply(bool ok);
    void deliver(const char* data, size_t size) {
        if (onBody && size > 0) onBody(data, size);
    }

    std::deque<bool> awaited_;
    QByteArray line_;        // the status line gathered so far
    bool inBody_ = false;    // reading the body of the reply at the front
    bool lineStart_ = false; // the next byte starts a body line
    bool crBefore_ = false;  // the last body byte was a CR
    int dots_ = 0;           // at a line start: 1 after ".", 2 after ".\r"
    bool failed_ = false;
    int bound_ = -1;  // replies that may still end; negative: any number
    QByteArray held_; // bytes after the bound, not read yet
};

} // namespace platform::pop3
