#include "platform/mime/PartContent.h"

#include "platform/ChunkWriter.h"
#include "platform/FileSystem.h"
#include "platform/mime/GMimeSupport.h"

// A GMime stream that writes into a ChunkWriter, so GMime's own decoders can stream a part to
// disk through the seam.
struct VantroSeamStream {
    GMimeStream parent;
    platform::ChunkWriter* sink;
    gint64 written; // bytes passed to the sink
};
struct VantroSeamStreamClass {
    GMimeStreamClass parent_class;
};

G_DEFINE_TYPE(VantroSeamStream, vantro_seam_stream, GMIME_TYPE_STREAM)

namespace {

ssize_t seamWrite(GMimeStream* stream, const char* buffer, size_t length) {
    VantroSeamStream* seam = reinterpret_cast<VantroSeamStream*>(stream);
    seam->sink->add(buffer, length);
    seam->written += gint64(length);
    return static_cast<ssize_t>(length);
}
ssize_t seamRead(GMimeStream*, char*, size_t) {
    return -1;
}
int seamNothing(GMimeStream*) {
    return 0;
}
gboolean seamEos(GMimeStream*) {
    return TRUE;
}
gint64 seamSeek(GMimeStream*, gint64, GMimeSeekWhence) {
    return -1;
}
gint64 seamNoPosition(GMimeStream*) {
    return -1;
}
GMimeStream* seamSubstream(GMimeStream*, gint64, gint64) {
    return nullptr;
}

} // namespace

static void vantro_seam_stream_class_init(VantroSeamStreamClass* klass) {
    GMimeStreamClass* stream = GMIME_STREAM_CLASS(klass);
    stream->read = seamRead;
    stream->write = seamWrite;
    stream->flush = seamNothing;
    stream->close = seamNothing;
    stream->eos = seamEos;
    stream->reset = seamNothing;
    stream->seek = seamSeek;
    stream->tell = seamNoPosition;
    stream->length = seamNoPosition;
    stream->substream = seamSubstream;
}

static void vantro_seam_stream_init(VantroSeamStream* stream) {
    stream->sink = nullptr;
    stream->written = 0;
}

namespace platform::mime {

namespace {

// Writes base64 content decoded. GMime's decoder keeps a last group of two or three characters
// with no "=" padding to itself; RFC 2045 allows it, so the whole bytes it holds are written too
// (only a lone leftover character carries no whole byte).
bool writeBase64(GMimeDataWrapper* content, GMimeStream* stream) {
    GMimeStream* raw = g_mime_data_wrapper_get_stream(content);
    if (!raw || g_mime_stream_reset(raw) != 0) return false;
    GObjectPtr<GMimeStream> filtered(g_mime_stream_filter_new(stream));
    GObjectPtr<GMimeFilter> decoder(g_mime_filter_basic_new(GMIME_CONTENT_ENCODING_BASE64, FALSE));
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), decoder.get());
    bool ok = g_mime_stream_write_to_stream(raw, filtered.get()) >= 0;
    ok = g_mime_stream_flush(filtered.get()) == 0 && ok;
    const GMimeEncoding& state = GMIME_FILTER_BASIC(decoder.get())->encoder;
    char tail[2];
    size_t length = 0;
    if (state.state == 2) {
        tail[length++] = static_cast<char>(state.save >> 4);
    } else if (state.state == 3) {
        tail[length++] = static_cast<char>(state.save >> 10);
        tail[length++] = static_cast<char>(state.save >> 2);
    }
    if (length > 0) ok = g_mime_stream_write(stream, tail, length) == ssize_t(length) && ok;
    return ok;
}

// Writes the part's decoded content to `stream`; false when GMime reports a failure.
// A message/rfc822 part is written as a message file with CR LF line ends (GMime keeps its
// header lines with bare LF).
bool writeDecoded(GMimeObject* part, GMimeStream* stream) {
    if (GMIME_IS_MESSAGE_PART(part)) {
        GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part));
        if (!message) return true;
        GObjectPtr<GMimeStream> filtered(g_mime_stream_filter_new(stream));
        GObjectPtr<GMimeFilter> crlf(g_mime_filter_unix2dos_new(FALSE));
        g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), crlf.get());
        const bool ok =
            g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, filtered.get()) >= 0;
        return g_mime_stream_flush(filtered.get()) == 0 && ok;
    }
    if (!GMIME_IS_PART(part)) return true;
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (content && g_mime_data_wrapper_get_encoding(content) == GMIME_CONTENT_ENCODING_BASE64)
        return writeBase64(content, stream);
    return !content || g_mime_data_wrapper_write_to_stream(content, stream) >= 0;
}

} // namespace

qint64 decodedSize(GMimeObject* part) {
    GObjectPtr<GMimeStream> counter(g_mime_stream_null_new());
    writeDecoded(part, counter.get());
    return static_cast<qint64>(GMIME_STREAM_NULL(counter.get())->written);
}

QByteArray decodedBytes(GMimeObject* part) {
    GObjectPtr<GMimeStream> memory(g_mime_stream_mem_new());
    writeDecoded(part, memory.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data),
                      static_cast<qsizetype>(bytes->len));
}

bool saveDecoded(GMimeObject* part, const QString& path, qint64* size) {
    ensureGMime();
    ChunkWriter sink(path, 256 * 1024);
    GObjectPtr<VantroSeamStream> stream(
        static_cast<VantroSeamStream*>(g_object_new(vantro_seam_stream_get_type(), nullptr)));
    g_mime_stream_construct(GMIME_STREAM(stream.get()), 0, -1);
    stream->sink = &sink;
    const bool written = writeDecoded(part, GMIME_STREAM(stream.get()));
    const bool ok = sink.finish() && written;
    if (!ok) fileSystem().remove(path);
    if (ok && size) *size = qint64(stream->written);
    return ok;
}

} // namespace platform::mime
