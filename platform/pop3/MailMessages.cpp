/*
 * Stores each message's header as packed texts plus a delete flag, and builds header objects from
 * them on request. Lookups prefer the held download, then a header object still alive, and only
 * then build a new one. Delete flags may sit in the store, on a live header or on a download a
 * caller keeps, so the deletion check consults all three.
 */
#include "platform/pop3/MailMessages.h"

namespace platform::pop3 {

namespace {

QString textOf(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

} // namespace

void MailMessages::DeleteAll() {
    // Header objects still out keep the old store; their flags no longer count.
    store_ = std::make_shared<Store>();
    count_ = 0;
    downloaded_.reset();
    downloadedAt_ = 0;
    handedOut_.clear();
}

void MailMessages::append(const mime::MailHeader& header) {
    // This order must match the offsets item() reads, and the number of texts must equal kFields.
    for (const QString* text : {&header.FromAddr, &header.From, &header.ReplyToAddr,
                                &header.ReplyTo, &header.Subject, &header.Date})
        store_->texts.append(text->toUtf8());
    store_->flagged.push_back(header.DeleteFromServer);
    ++count_;
}

std::shared_ptr<mime::MailHeader> MailMessages::item(int k) const {
    if (!inRange(k)) return nullptr;
    if (k == downloadedAt_ && downloaded_) return downloaded_;
    if (auto live = store_->live.value(k).lock()) return live;
    // For k = 3 this is 12, so the message's texts are 12 to 17.
    const qsizetype first = qsizetype(k - 1) * kFields;
    const PackedTexts& texts = store_->texts;
    auto* made = new mime::MailHeader;
    made->FromAddr = textOf(texts.at(first));
    made->From = textOf(texts.at(first + 1));
    made->ReplyToAddr = textOf(texts.at(first + 2));
    made->ReplyTo = textOf(texts.at(first + 3));
    made->Subject = textOf(texts.at(first + 4));
    made->Date = textOf(texts.at(first + 5));
    made->DeleteFromServer = store_->flagged[size_t(k - 1)];
    std::shared_ptr<mime::MailHeader> header(
        made, [store = std::weak_ptr<Store>(store_), k](mime::MailHeader* gone) {
            // The weak reference lets a header outlive DeleteAll: with its store gone, it is
            // simply deleted.
            if (const auto s = store.lock()) {
                // Only a set flag is written back; clearing it on the object leaves a stored flag
                // standing.
                if (gone->DeleteFromServer) s->flagged[size_t(k - 1)] = true;
                s->live.remove(k);
            }
            delete gone;
        });
    store_->live.insert(k, header);
    return header;
}

std::shared_ptr<mime::MailMessage> MailMessages::message(int k) const {
    return inRange(k) && k == downloadedAt_ ? downloaded_ : nullptr;
}

int MailMessages::setMessage(int k, std::shared_ptr<mime::MailMessage> message) {
    if (!inRange(k) || !message) return -1;
    // The flag a caller set on the message it let go of stays with the message's header.
    if (downloaded_ && downloaded_->DeleteFromServer)
        store_->flagged[size_t(downloadedAt_ - 1)] = true;
    // Released before the sweep, so a download no caller keeps has already expired and is swept
    // too.
    downloaded_.reset();
    for (auto it = handedOut_.begin(); it != handedOut_.end();)
        it = it->expired() ? handedOut_.erase(it) : std::next(it);
    // Must precede the insert below, which replaces k's entry and with it the flag of an earlier
    // download of k.
    message->DeleteFromServer = message->DeleteFromServer || isFlaggedForDeletion(k);
    downloaded_ = message;
    downloadedAt_ = k;
    handedOut_.insert(k, message);
    return k;
}

bool MailMessages::isFlaggedForDeletion(int k) const {
    if (!inRange(k)) return false;
    if (store_->flagged[size_t(k - 1)]) return true;
    if (const auto live = store_->live.value(k).lock(); live && live->DeleteFromServer) return true;
    const auto handedOut = handedOut_.value(k).lock();
    return handedOut && handedOut->DeleteFromServer;
}

} // namespace platform::pop3
