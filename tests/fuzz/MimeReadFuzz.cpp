// libFuzzer target: arbitrary bytes as a downloaded message and as a header download.
// Built and run by tests/fuzz/run (clang, address and undefined-behaviour sanitizers).
#include "platform/FileSystem.h"
#include "platform/mime/MailMessage.h"
#include "platform/mime/PlainHeaderBlock.h"
#include "platform/mime/PlainTextMessage.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Takes every write without touching the disk, so each input runs the whole save path
// (decoders, pieces, the HTML parts folder) at memory speed.
class DiscardingFileSystem : public platform::RealFileSystem {
public:
    bool writeFile(const QString&, const QByteArray& data) override { return consume(data); }
    bool appendFile(const QString&, const QByteArray& data) override { return consume(data); }
    bool makeFolder(const QString&) override { return true; }
    bool removeFolder(const QString&) override { return true; }
    bool remove(const QString&) override { return true; }
    bool folderExists(const QString&) override { return false; }

private:
    bool consume(const QByteArray& data) {
        checksum += data.isEmpty() ? 0 : static_cast<unsigned char>(data.back());
        return true;
    }
    unsigned checksum = 0;
};

// The header download reads a plain block without the parser: it must get the parser's texts.
bool sameHeaderTexts(const platform::mime::MailHeader& a, const platform::mime::MailHeader& b) {
    return a.FromAddr == b.FromAddr && a.From == b.From && a.ReplyToAddr == b.ReplyToAddr &&
           a.ReplyTo == b.ReplyTo && a.Subject == b.Subject && a.Date == b.Date;
}

bool sameMessage(const platform::mime::MailMessage& a, const platform::mime::MailMessage& b) {
    if (!sameHeaderTexts(a, b) || a.Headers != b.Headers || a.BodyText != b.BodyText ||
        a.Priority != b.Priority || a.Recipients.size() != b.Recipients.size() ||
        !a.Attachments.isEmpty() || !b.Attachments.isEmpty() ||
        a.HTMLPartsDirectory != b.HTMLPartsDirectory)
        return false;
    for (qsizetype i = 0; i < a.Recipients.size(); ++i)
        if (a.Recipients[i].Type != b.Recipients[i].Type ||
            a.Recipients[i].Address != b.Recipients[i].Address ||
            a.Recipients[i].Name != b.Recipients[i].Name)
            return false;
    return true;
}

// The message as the parser reads it: one read from a file always goes through the parser (here
// a file in memory), where one in memory may be read without it.
std::shared_ptr<platform::mime::MailMessage> parserRead(const QByteArray& raw) {
    const int fd = memfd_create("message", MFD_CLOEXEC);
    if (fd < 0) __builtin_trap();
    if (::write(fd, raw.constData(), size_t(raw.size())) != ssize_t(raw.size())) __builtin_trap();
    auto message = platform::mime::readMailMessageFile(QStringLiteral("/proc/self/fd/%1").arg(fd),
                                                       QStringLiteral("/fuzz-work"));
    ::close(fd);
    return message;
}

qsizetype touch(const QString& text) {
    return text.toUtf8().size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DiscardingFileSystem discarding;
    static platform::ScopedService<platform::FileSystem> installed(discarding);
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const platform::mime::MailHeader header = platform::mime::readMailHeader(raw);
    qsizetype total = touch(header.Subject) + touch(header.From) + touch(header.Date);

    const auto message = platform::mime::readMailMessage(raw, QStringLiteral("/fuzz-work"));
    // Plain header blocks and plain-text messages are read without the parser: what they give
    // must be the parser's reading.
    const bool plainBlock = platform::mime::PlainHeaderBlock::read(raw).has_value();
    const bool plainText = platform::mime::PlainTextMessage::read(raw).has_value();
    if (plainBlock || plainText) {
        const auto parsed = parserRead(raw);
        if (!parsed || (plainBlock && !sameHeaderTexts(header, *parsed)) ||
            (plainText && !sameMessage(*message, *parsed)))
            __builtin_trap();
    }
    total += touch(message->BodyText) + touch(message->Headers) + message->Priority;
    for (const auto& recipient : message->Recipients)
        total += touch(recipient.Address) + touch(recipient.Name);
    for (const auto& attachment : message->Attachments) {
        total += touch(attachment.FileName) + touch(attachment.ContentID);
        if (!attachment.Save(QStringLiteral("/fuzz-work/attachment"), 1)) __builtin_trap();
    }
    return total < 0 ? 1 : 0;
}
