#include "platform/pop3/MailMessages.h"

namespace platform::pop3 {

void MailMessages::DeleteAll() {
    items_.clear();
    downloaded_ = 0;
}

const MailMessages::Item* MailMessages::at(int k) const {
    return k >= 1 && k <= Count() ? &items_[size_t(k - 1)] : nullptr;
}

std::shared_ptr<mime::MailHeader> MailMessages::item(int k) const {
    const Item* it = at(k);
    if (!it) return nullptr;
    if (it->message) return it->message;
    return it->header;
}

std::shared_ptr<mime::MailMessage> MailMessages::message(int k) const {
    const Item* it = at(k);
    return it ? it->message : nullptr;
}

void MailMessages::append(std::shared_ptr<mime::MailHeader> header) {
    items_.push_back({header ? std::move(header) : std::make_shared<mime::MailHeader>(), {}, {}});
}

int MailMessages::setMessage(int k, std::shared_ptr<mime::MailMessage> message) {
    if (!at(k) || !message) return -1;
    if (downloaded_ >= 1 && downloaded_ <= Count()) {
        // The flag a caller set on the message it let go of stays with the message's header.
        Item& previous = items_[size_t(downloaded_ - 1)];
        if (previous.message && previous.message->DeleteFromServer)
            previous.header->DeleteFromServer = true;
        previous.message.reset();
    }
    Item& it = items_[size_t(k - 1)];
    message->DeleteFromServer = message->DeleteFromServer || isFlaggedForDeletion(k);
    it.message = message;
    it.handedOut = message;
    downloaded_ = k;
    return k;
}

bool MailMessages::isFlaggedForDeletion(int k) const {
    const Item* it = at(k);
    if (!it) return false;
    if (it->header->DeleteFromServer) return true;
    const auto handedOut = it->handedOut.lock();
    return handedOut && handedOut->DeleteFromServer;
}

} // namespace platform::pop3
