#include "platform/pop3/Pop3Replies.h"

#include <cstring>
#include <utility>

namespace platform::pop3 {

namespace {

// RFC 2449 allows 512 octets; a server sending far more is not talking POP3.
constexpr qsizetype kLongestStatusLine = 8192;

} // namespace

bool Pop3ReplyReader::take(const char* data, size_t size) {
    const char* p = data;
    const char* end = data + size;
    while (p < end && !failed_) {
        // Bytes held back come first: new ones queue behind them.
        if (bound_ == 0 || !held_.isEmpty()) {
            held_.append(p, qsizetype(end - p));
            break;
        }
        if (awaited_.empty()) {
            failed_ = true;
            break;
        }
        p = inBody_ ? takeBody(p, end) : takeStatus(p, end);
    }
    return !failed_;
}

const char* Pop3ReplyReader::takeStatus(const char* p, const char* end) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    const char* stop = lf ? lf : end;
    line_.append(p, qsizetype(stop - p));
    if (line_.size() > kLongestStatusLine) {
        failed_ = true;
        return end;
    }
    if (!lf) return end;
    if (line_.endsWith('\r')) line_.chop(1);
    const bool ok = line_.startsWith("+OK");
    if (!ok && !line_.startsWith("-ERR")) {
        failed_ = true;
        return end;
    }
    if (onStatus) onStatus(line_, ok);
    line_.clear();
    if (ok && awaited_.front()) {
        inBody_ = true;
        lineStart_ = true;
        crBefore_ = false;
        dots_ = 0;
    } else {
        endReply(ok);
    }
    return lf + 1;
}

// Body bytes go out in runs as long as the piece allows, up to a line (after CR LF) that starts
// with a dot; only such a line's first bytes are looked at one by one.
const char* Pop3ReplyReader::takeBody(const char* p, const char* end) {
    while (p < end) {
        if (lineStart_) {
            if (dots_ == 0) {
                if (*p != '.') {
                    lineStart_ = false;
                    continue;
                }
                dots_ = 1;
                ++p;
            } else if (dots_ == 1) {
                dots_ = *p == '\r' ? 2 : 0;
                if (dots_ == 2)
                    ++p;
                else
                    lineStart_ = false; // a stuffed line: its dot is dropped
            } else {
                dots_ = 0;
                if (*p == '\n') {
                    endReply(true);
                    return p + 1;
                }
                // ".\r" and more: a stuffed line that starts with a CR.
                deliver("\r", 1);
                crBefore_ = true;
                lineStart_ = false;
            }
            continue;
        }
        const char* run = p;
        const char* from = p;
        for (;;) {
            const auto* lf = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
            if (!lf) {
                deliver(run, size_t(end - run));
                crBefore_ = end[-1] == '\r';
                return end;
            }
            const bool crLf = lf > run ? lf[-1] == '\r' : crBefore_;
            from = lf + 1;
            if (from == end || (crLf && *from == '.')) {
                lineStart_ = crLf;
                break;
            }
        }
        deliver(run, size_t(from - run));
        crBefore_ = false;
        p = from;
    }
    return p;
}

bool Pop3ReplyReader::takeHeld() {
    const QByteArray bytes = std::exchange(held_, {});
    return take(bytes.constData(), size_t(bytes.size()));
}

void Pop3ReplyReader::endReply(bool ok) {
    inBody_ = false;
    awaited_.pop_front();
    if (bound_ > 0) --bound_;
    if (onEnd) onEnd(ok);
}

} // namespace platform::pop3
