#include "platform/mime/MailMessage.h"

#include "platform/Names.h"
#include "platform/TextCodec.h"
#include "platform/mime/AttachmentNames.h"
#include "platform/mime/BodyChoice.h"
#include "platform/mime/Charsets.h"
#include "platform/mime/GMimeSupport.h"
#include "platform/mime/HeaderExtent.h"
#include "platform/mime/HeaderFields.h"
#include "platform/mime/HtmlCharset.h"
#include "platform/mime/HtmlPartsFolder.h"
#include "platform/mime/ParserInput.h"
#include "platform/mime/PartContent.h"
#include "platform/mime/PlainHeaderBlock.h"
#include "platform/mime/PlainTextMessage.h"
#include "platform/mime/UnreadableTypes.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::mime {

namespace detail {

// A parsed message. Its parts read their content from the raw bytes its stream keeps.
struct ParsedMessage {
    GObjectPtr<GMimeStream> stream;
    GObjectPtr<GMimeMessage> message; // null when GMime found no message
    // The furthest offset of a line that is no field the parser met in a header; -1 for none.
    gint64 lineThatIsNoField = -1;

    // The raw bytes the message was parsed from.
    QByteArrayView bytes() const {
        const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
        return {reinterpret_cast<const char*>(array->data), static_cast<qsizetype>(array->len)};
    }
};

struct AttachmentSource {
    std::shared_ptr<const ParsedMessage> parsed;
    GMimeObject* part;        // owned by parsed->message
    mutable qint64 size = -1; // the decoded size once known
};

struct MessageBuilder {
    static void setSource(MailAttachment& attachment,
                          std::shared_ptr<const AttachmentSource> source) {
        attachment.source_ = std::move(source);
    }
    static void keepPartsFolder(MailMessage& message, std::shared_ptr<void> folder) {
        message.partsFolder_ = std::move(folder);
    }
    static const AttachmentSource* source(const MailAttachment& attachment) {
        return attachment.source_.get();
    }
};

} // namespace detail

using detail::AttachmentSource;
using detail::MessageBuilder;
using detail::ParsedMessage;

namespace {

// Parses the raw message `stream` holds, from its start; the parsed message takes the stream
// over. A null message when GMime finds none.
std::shared_ptr<ParsedMessage> parseStream(GMimeStream* stream) {
    auto parsed = std::make_shared<ParsedMessage>();
    parsed->stream.reset(stream);
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(parsed->stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    // Parts keep windows into the raw bytes instead of copies of their content.
    g_mime_parser_set_persist_stream(parser.get(), TRUE);
    takeFurthestLineThatIsNoField();
    parsed->message.reset(g_mime_parser_construct_message(parser.get(), parserOptions()));
    parsed->lineThatIsNoField = takeFurthestLineThatIsNoField();
    return parsed;
}

GMimeStream* memoryStream(const char* data, qsizetype size) {
    ensureGMime();
    GByteArray* bytes = g_byte_array_sized_new(static_cast<guint>(size));
    g_byte_array_append(bytes, reinterpret_cast<const guint8*>(data), static_cast<guint>(size));
    return g_mime_stream_mem_new_with_byte_array(bytes);
}

// Appends the stream's next bytes to `bytes` until it holds `size`; false at the stream's end.
bool readUpTo(GMimeStream* stream, QByteArray& bytes, qsizetype size) {
    while (bytes.size() < size) {
        const qsizetype had = bytes.size();
        bytes.resize(size);
        const ssize_t n = g_mime_stream_read(stream, bytes.data() + had, size_t(size - had));
        bytes.truncate(had + std::max<qsizetype>(0, n));
        if (n <= 0) return false;
    }
    return true;
}

// The bytes at the stream's start up to where the body starts, read in growing pieces until the
// header ends (a memory stream's bytes are looked at where they are), and `extent`, the header's
// extent in them. The stream is left at its start.
QByteArray leadingHeader(GMimeStream* stream, HeaderExtent& extent) {
    if (GMIME_IS_STREAM_MEM(stream)) {
        const GByteArray* all = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
        const QByteArrayView raw =
            all ? QByteArrayView(all->data, qsizetype(all->len)) : QByteArrayView();
        extent = headerExtent(raw, true);
        return raw.first(extent.bodyStart).toByteArray();
    }
    QByteArray bytes;
    g_mime_stream_reset(stream);
    for (qsizetype size = 64 * 1024;; size *= 2) {
        const bool more = readUpTo(stream, bytes, size);
        extent = headerExtent(bytes, !more);
        if (extent.ended || !more) break;
    }
    bytes.truncate(extent.bodyStart);
    g_mime_stream_reset(stream);
    return bytes;
}

// The stream the parser reads when the header's extent needs mending: the lines dropped before
// the header left out, and a blank line put after it where text ends it. The message's parts are
// read from the new stream as they would be from `stream`, which it takes over; `head` (the
// stream's leading header) becomes the new stream's.
GMimeStream* withHeaderEnded(GMimeStream* stream, const HeaderExtent& extent, QByteArray& head) {
    GMimeStream* ended = g_mime_stream_cat_new();
    const auto add = [ended](GMimeStream* source) {
        g_mime_stream_cat_add_source(GMIME_STREAM_CAT(ended), source);
        g_object_unref(source);
    };
    if (extent.endedByText) {
        const QByteArray lineEnd = head.first(extent.end).endsWith("\r\n") ? "\r\n" : "\n";
        add(g_mime_stream_substream(stream, extent.start, extent.end));
        add(memoryStream(lineEnd.constData(), lineEnd.size()));
        add(g_mime_stream_substream(stream, extent.end, -1));
        head = head.sliced(extent.start, extent.end - extent.start) + lineEnd;
    } else {
        add(g_mime_stream_substream(stream, extent.start, -1));
        head = head.sliced(extent.start);
    }
    g_object_unref(stream);
    return ended;
}

// The stream's bytes from `from` to its end.
QByteArray bytesFrom(GMimeStream* stream, gint64 from) {
    QByteArray bytes;
    g_mime_stream_seek(stream, from, GMIME_STREAM_SEEK_SET);
    const gint64 length = g_mime_stream_length(stream);
    readUpTo(stream, bytes, length > 0 ? qsizetype(length) : 0);
    while (readUpTo(stream, bytes, bytes.size() + 64 * 1024)) {
    }
    return bytes;
}

// Whether `bytes` hold a NUL or a CR CR LF, which the parser misreads.
bool misreadBytes(QByteArrayView bytes) {
    return !bytes.isEmpty() &&
           (std::memchr(bytes.data(), 0, size_t(bytes.size())) || hasDoubledCrLineEnds(bytes));
}

// Whether the stream holds such bytes anywhere: a memory stream's bytes looked at where they
// are, a file's read a piece at a time (each piece after the last two bytes of the one before,
// so a CR CR LF across two pieces is seen).
bool holdsMisreadBytes(GMimeStream* stream) {
    if (GMIME_IS_STREAM_MEM(stream)) {
        const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
        return bytes && misreadBytes({bytes->data, qsizetype(bytes->len)});
    }
    g_mime_stream_reset(stream);
    char piece[64 * 1024];
    qsizetype kept = 0;
    bool found = false;
    for (ssize_t n; !found && (n = g_mime_stream_read(stream, piece + kept,
                                                      sizeof piece - size_t(kept))) > 0;) {
        const qsizetype size = kept + n;
        found = misreadBytes({piece, size});
        kept = std::min<qsizetype>(2, size);
        std::memmove(piece, piece + size - kept, size_t(kept));
    }
    g_mime_stream_reset(stream);
    return found;
}

GByteArray* byteArrayOf(const QByteArray& all) {
    GByteArray* bytes = g_byte_array_sized_new(static_cast<guint>(all.size()));
    g_byte_array_append(bytes, reinterpret_cast<const guint8*>(all.constData()),
                        static_cast<guint>(all.size()));
    return bytes;
}

// Lone-CR and CR CR LF line ends made CR LF, then NULs taken out of header fields; `head`
// receives the header block of the bytes parsed.
std::shared_ptr<ParsedMessage> parseMisreadBytes(GMimeStream* stream, QByteArray& head) {
    const QByteArray all = bytesFrom(stream, 0);
    g_object_unref(stream);
    GMimeStream* readable =
        g_mime_stream_mem_new_with_byte_array(withReadableLineEnds(byteArrayOf(all)));
    HeaderExtent extent;
    head = leadingHeader(readable, extent);
    if (extent.needsMending()) {
        GMimeStream* ended = withHeaderEnded(readable, extent, head);
        readable = g_mime_stream_mem_new_with_byte_array(byteArrayOf(bytesFrom(ended, 0)));
        g_object_unref(ended);
    }
    std::shared_ptr<ParsedMessage> parsed = parseStream(readable);
    // Taking a NUL out of a boundary parameter can bring parts to light whose own fields hold
    // NULs: a few passes read any real message whole, and bound the work on a hostile one.
    for (int pass = 0; pass < 4; ++pass) {
        GByteArray* cleaned = withoutNulsInHeaders(parsed->message.get(), parsed->bytes());
        if (!cleaned) break;
        parsed = parseStream(g_mime_stream_mem_new_with_byte_array(cleaned));
    }
    head = leadingHeader(parsed->stream.get(), extent);
    return parsed;
}

// A part's header that a line of text ends, or an attached message's, is shown to the parser
// with a line end after it (withPartHeadersEnded); only where the parser met a line that is no
// field past the message's own header (`headSize` bytes), so other mail costs nothing.
std::shared_ptr<ParsedMessage> withPartHeadersRead(std::shared_ptr<ParsedMessage> parsed,
                                                   qsizetype headSize) {
    // Each pass may bring parts to light (a boundary that was eaten): a few read any real
    // message, and bound the work on a hostile one.
    for (int pass = 0; pass < 4 && parsed->message && parsed->lineThatIsNoField >= headSize;
         ++pass) {
        if (!GMIME_IS_STREAM_MEM(parsed->stream.get()))
            parsed = parseStream(g_mime_stream_mem_new_with_byte_array(
                byteArrayOf(bytesFrom(parsed->stream.get(), 0))));
        GByteArray* mended = withPartHeadersEnded(parsed->message.get(), parsed->bytes());
        if (!mended) break;
        parsed = parseStream(g_mime_stream_mem_new_with_byte_array(mended));
    }
    return parsed;
}

// Parses the raw message `stream` holds and takes the stream over; `head` receives the header
// block of the bytes parsed (leadingHeader). Kinds of real mail the parser misreads, lone-CR and
// CR CR LF line ends and NULs in header fields, are mended on the message's bytes in memory
// first; so are comments that end a value of Content-Type or Content-Disposition or are glued to
// a boundary, which are seen in the parsed fields (the header block keeps them, as the sender
// wrote it). All are rare, so a large message read from its file is brought into memory only
// when it has one of them. A header that text ends, or that lines continuing no field precede,
// is shown to the parser as RFC 5322 reads it (withHeaderEnded), still read from the stream; so
// are the parts' headers (withPartHeadersRead).
std::shared_ptr<ParsedMessage> parse(GMimeStream* stream, QByteArray& head) {
    ensureGMime();
    HeaderExtent extent;
    head = leadingHeader(stream, extent);
    std::shared_ptr<ParsedMessage> parsed;
    if (hasLoneCrLineEnds(head) || holdsMisreadBytes(stream)) {
        parsed = parseMisreadBytes(stream, head);
    } else {
        if (extent.needsMending()) stream = withHeaderEnded(stream, extent, head);
        parsed = parseStream(stream);
        if (!hasEndingComments(parsed->message.get()) &&
            !hasGluedBoundaryComments(parsed->message.get()))
            return withPartHeadersRead(std::move(parsed), head.size());
        if (!GMIME_IS_STREAM_MEM(parsed->stream.get()))
            parsed = parseStream(g_mime_stream_mem_new_with_byte_array(
                byteArrayOf(bytesFrom(parsed->stream.get(), 0))));
    }
    // A boundary split at last brings parts to light whose own fields may hold such comments.
    for (int pass = 0; pass < 4; ++pass) {
        GByteArray* mended = withoutEndingCommentsInHeaders(parsed->message.get(), parsed->bytes());
        if (!mended) mended = withoutGluedBoundaryComments(parsed->message.get(), parsed->bytes());
        if (!mended) break;
        parsed = parseStream(g_mime_stream_mem_new_with_byte_array(mended));
    }
    return withPartHeadersRead(std::move(parsed), head.size());
}

// Text whose line ends are LF alone, as a decoded part's mostly are: each LF becomes CR LF, the
// lines between copied whole.
QString lfLinesWithCrLf(const QString& text) {
    const qsizetype lines = text.count(u'\n');
    if (lines == 0) return text;
    QString out(text.size() + lines, Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype from = 0;
    for (qsizetype lf; (lf = text.indexOf(u'\n', from)) >= 0; from = lf + 1) {
        o = std::copy(text.constData() + from, text.constData() + lf, o);
        *o++ = u'\r';
        *o++ = u'\n';
    }
    std::copy(text.constData() + from, text.constData() + text.size(), o);
    return out;
}

// True when every line end is CR LF already: the next CR and the next LF are found a line at a
// time, and must stand together.
bool allLinesEndInCrLf(const QString& text) {
    for (qsizetype from = 0;;) {
        const qsizetype cr = text.indexOf(u'\r', from);
        const qsizetype lf = text.indexOf(u'\n', from);
        if (cr < 0 && lf < 0) return true;
        if (cr < 0 || lf != cr + 1) return false;
        from = lf + 1;
    }
}

// Walks the line ends of `text`: CR LF, a run of CRs before an LF (a gateway's doubled CR), a
// lone CR and a lone LF each end one line. `copy(from, to)` gets the text between line ends,
// `lineEnd()` is called for each end.
template <typename Copy, typename LineEnd>
void walkLineEnds(const QString& text, Copy copy, LineEnd lineEnd) {
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != u'\r' && data[i] != u'\n') continue;
        copy(from, i);
        if (data[i] == u'\r') {
            qsizetype run = i + 1;
            while (run < size && data[run] == u'\r')
                ++run;
            if (run < size && data[run] == u'\n') {
                i = run;
            } else {
                for (qsizetype cr = i + 1; cr < run; ++cr)
                    lineEnd();
                i = run - 1;
            }
        }
        lineEnd();
        from = i + 1;
    }
    copy(from, size);
}

// Every line end made CR LF (most text needs no change at all).
QString withCrLf(const QString& text) {
    if (!text.contains(u'\r')) return lfLinesWithCrLf(text);
    if (allLinesEndInCrLf(text)) return text;
    qsizetype size = 0;
    walkLineEnds(
        text, [&size](qsizetype from, qsizetype to) { size += to - from; }, [&size] { size += 2; });
    QString out(size, Qt::Uninitialized);
    QChar* o = out.data();
    walkLineEnds(
        text,
        [&](qsizetype from, qsizetype to) {
            o = std::copy(text.constData() + from, text.constData() + to, o);
        },
        [&o] {
            *o++ = u'\r';
            *o++ = u'\n';
        });
    return out;
}

QString headerBlock(QByteArrayView raw) {
    const HeaderExtent extent = headerExtent(raw, true);
    QString block =
        withCrLf(decodeText(raw.sliced(extent.start, extent.end - extent.start).toByteArray()));
    // The block is kept as text; a NUL on a line that is no field was not taken out with those.
    // A line of NULs alone goes with them: the block holds no blank line, which would end it for
    // whoever reads it back.
    if (block.contains(QChar(0))) {
        QStringList kept;
        for (QString line : block.split(QLatin1String("\r\n")))
            if (!line.remove(QChar(0)).isEmpty()) kept.append(line);
        block = kept.join(QLatin1String("\r\n"));
    }
    if (!block.isEmpty() && !block.endsWith(QLatin1String("\r\n"))) block += QLatin1String("\r\n");
    return block;
}

// An HTML page whose part names no charset is read in the one its own page names, if any.
QString bodyText(GMimeObject* body, bool html) {
    const QByteArray bytes = decodedBytes(body);
    QByteArray charset =
        declaredCharset(QByteArray(g_mime_object_get_content_type_parameter(body, "charset")),
                        rawHeader(body, "Content-Type"));
    if (html && charset.trimmed().isEmpty()) charset = htmlPageCharset(bytes);
    return withCrLf(decodeCharset(bytes, charset));
}

// Text a multipart without a usable boundary leaves in its prologue.
QString unsplitText(GMimeObject* root) {
    if (!root || !GMIME_IS_MULTIPART(root)) return {};
    GMimeMultipart* multipart = GMIME_MULTIPART(root);
    if (g_mime_multipart_get_count(multipart) > 0) return {};
    return withCrLf(decodeText(QByteArray(g_mime_multipart_get_prologue(multipart))));
}

void readAttachments(const std::shared_ptr<const ParsedMessage>& parsed, GMimeObject* root,
                     const BodyChoice& choice, MailMessage& message,
                     QList<RelatedFile>& relatedFiles) {
    QSet<QString> taken;
    const QSet<GMimeObject*> related(choice.related.begin(), choice.related.end());
    int number = 0;
    for (GMimeObject* leaf : leafParts(root)) {
        if (leaf == choice.body || choice.alternatives.contains(leaf)) continue;
        ++number;
        MailAttachment attachment;
        attachment.DeclaredFileName = declaredFileName(leaf);
        const QString name = attachment.DeclaredFileName.isEmpty()
                                 ? madeUpFileName(leaf, number)
                                 : cleanAttachmentName(attachment.DeclaredFileName);
        attachment.FileName = uniqueFileName(name, taken);
        attachment.ContentID = contentId(leaf);
        MessageBuilder::setSource(
            attachment, std::make_shared<const AttachmentSource>(AttachmentSource{parsed, leaf}));
        if (related.contains(leaf)) relatedFiles.append({leaf, attachment.FileName});
        message.Attachments.append(attachment);
    }
}

// Reads the message `stream` holds and takes the stream over. Only the header block is copied
// out of it: the parts read their content from the stream when asked.
std::shared_ptr<MailMessage> readMessage(GMimeStream* stream, const QString& workFolder) {
    auto message = std::make_shared<MailMessage>();
    QByteArray head;
    const std::shared_ptr<const ParsedMessage> parsed = parse(stream, head);
    message->Headers = headerBlock(head);
    GMimeObject* top = GMIME_OBJECT(parsed->message.get());
    if (!top) {
        message->BodyText = withCrLf(decodeText(bytesFrom(parsed->stream.get(), head.size())));
        return message;
    }
    readHeaderTexts(top, *message);
    message->Priority = readPriority(top);
    message->Recipients = readRecipients(top);

    GMimeObject* root = g_mime_message_get_mime_part(parsed->message.get());
    readUnreadableTypesAsPlainText(root);
    const BodyChoice choice = chooseBody(root);
    message->BodyText = choice.body ? bodyText(choice.body, choice.html) : unsplitText(root);
    QList<RelatedFile> relatedFiles;
    readAttachments(parsed, root, choice, *message, relatedFiles);
    if (choice.html) {
        HtmlPartsFolder folder = writeHtmlParts(workFolder, message->BodyText, relatedFiles);
        message->HTMLPartsDirectory = folder.path;
        MessageBuilder::keepPartsFolder(*message, std::move(folder.keeper));
    }
    return message;
}

// A message of one plain-text part, read as the parser would read it.
std::shared_ptr<MailMessage> readPlainText(const PlainTextMessage& plain) {
    auto message = std::make_shared<MailMessage>();
    const FieldValues values = [&plain](const char* name) { return plain.fields.values(name); };
    message->Headers = headerBlock(plain.head);
    ensureGMime();
    readHeaderTexts(values, *message);
    message->Priority = readPriority(values);
    message->Recipients = readRecipients(values);
    message->BodyText = withCrLf(decodeCharset(plain.body.toByteArray(), plain.charset));
    return message;
}

} // namespace

bool MailAttachment::Save(const QString& path, int /*flags*/) const {
    const AttachmentSource* source = MessageBuilder::source(*this);
    return source && saveDecoded(source->part, path, &source->size);
}

qint64 MailAttachment::size() const {
    const AttachmentSource* source = MessageBuilder::source(*this);
    if (!source) return 0;
    if (source->size < 0) source->size = decodedSize(source->part);
    return source->size;
}

MailHeader readMailHeader(const QByteArray& raw) {
    MailHeader header;
    if (const std::optional<PlainHeaderBlock> block = PlainHeaderBlock::read(raw)) {
        ensureGMime();
        readHeaderTexts([&block](const char* name) { return block->values(name); }, header);
        return header;
    }
    QByteArray head;
    const std::shared_ptr<const ParsedMessage> parsed =
        parse(memoryStream(raw.constData(), raw.size()), head);
    readHeaderTexts(GMIME_OBJECT(parsed->message.get()), header);
    return header;
}

std::shared_ptr<MailMessage> readMailMessage(const QByteArray& raw, const QString& workFolder) {
    if (const std::optional<PlainTextMessage> plain = PlainTextMessage::read(raw))
        return readPlainText(*plain);
    return readMessage(memoryStream(raw.constData(), raw.size()), workFolder);
}

std::shared_ptr<MailMessage> readMailMessageFile(const QString& path, const QString& workFolder) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size > G_MAXINT) {
        ::close(fd);
        return nullptr;
    }
    ensureGMime();
    // The stream owns the descriptor: the file stays readable for the message's parts after
    // its name is removed.
    return readMessage(g_mime_stream_fs_new(fd), workFolder);
}

} // namespace platform::mime
