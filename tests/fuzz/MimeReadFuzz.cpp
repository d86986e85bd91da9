// libFuzzer target: arbitrary bytes as a downloaded message and as a header download.
// Built and run by tests/fuzz/run (clang, address and undefined-behaviour sanitizers).
#include "platform/FileSystem.h"
#include "platform/mime/MailMessage.h"
#include "platform/mime/PlainHeaderBlock.h"

#include <cstddef>
#include <cstdint>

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
    if (platform::mime::PlainHeaderBlock::read(raw) && !sameHeaderTexts(header, *message))
        __builtin_trap();
    total += touch(message->BodyText) + touch(message->Headers) + message->Priority;
    for (const auto& recipient : message->Recipients)
        total += touch(recipient.Address) + touch(recipient.Name);
    for (const auto& attachment : message->Attachments) {
        total += touch(attachment.FileName) + touch(attachment.ContentID);
        if (!attachment.Save(QStringLiteral("/fuzz-work/attachment"), 1)) __builtin_trap();
    }
    return total < 0 ? 1 : 0;
}
