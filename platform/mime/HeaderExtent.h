#pragma once
// Where a message's header block starts and ends, read as RFC 5322 has it: a header is a run of
// fields ("Name:" and what follows, with the lines that continue it), ended by a blank line or
// by a line that is neither a field nor the continuation of one, which then starts the body. The
// parser would read on to the next blank line and drop such lines, losing the body of a message
// whose text follows its header directly, or taking a part's fields for the message's own. A
// line that is no field but is followed by fields up to the blank line (a quoted ">From " line,
// a line of a NUL, a fold a relay broke without its blank) is passed over as the parser does,
// so the fields after it are read.

#include <QByteArrayView>

namespace platform::mime {

struct HeaderExtent {
    // Where the header's first line starts: past lines at the start that begin with a blank,
    // which continue no field and are dropped.
    qsizetype start = 0;
    // Where the header's last line ends.
    qsizetype end = 0;
    // Where the body starts: past the blank line after the header, or `end` when a line that
    // is no field ends it.
    qsizetype bodyStart = 0;
    // Whether the bytes looked at hold the header's end (when they are only the message's
    // start, a line they cut short is not judged).
    bool ended = false;
    // Whether a line that is no field ended it (one that fields follow does not).
    bool endedByText = false;

    // Whether the parser must be shown another start or a blank line to read the header so.
    bool needsMending() const { return start > 0 || endedByText; }
};

// The extent of the header at the start of `raw`. `whole` says that `raw` is the whole message,
// so that a last line without a line end is judged too. A line ends at LF (a CR before it is
// part of the line end); a line of CRs alone is blank. A field's name is printable or 8-bit
// bytes other than ":", and blanks may stand before its colon; a line starting "From " (an
// envelope line of a mailbox file) is passed over, as the parser does.
HeaderExtent headerExtent(QByteArrayView raw, bool whole);

} // namespace platform::mime
