#pragma once
// The session's message collection (`Messages`): after the header download, item i (1-based) is
// the header object of message i on the server; after DownloadMessage(i) item i is the
// downloaded message until the next download puts the next one there.

#include "platform/mime/MailMessage.h"

#include <memory>
#include <vector>

namespace platform::pop3 {

class MailMessages {
public:
    // Empties the collection.
    void DeleteAll();
    // Number of items: the messages on the server after the header download.
    int Count() const { return int(items_.size()); }
    // Item k (1-based): the downloaded message when item k holds one, else the header object.
    // Null when k is out of range.
    std::shared_ptr<mime::MailHeader> item(int k) const;
    // The downloaded message at k; null when item k holds only its header object.
    std::shared_ptr<mime::MailMessage> message(int k) const;

    // Used by the sessions that fill the collection.
    void append(std::shared_ptr<mime::MailHeader> header);
    // Puts the downloaded message at k, carrying over the header object's delete flag, and puts
    // the previous downloaded message (if another) back to its header object, which keeps that
    // message's delete flag, so that at most one full message is held. Returns k, or -1 when k is
    // out of range.
    int setMessage(int k, std::shared_ptr<mime::MailMessage> message);
    // True when the caller asked for message k to be removed from the server, on its header
    // object or on its downloaded message.
    bool isFlaggedForDeletion(int k) const;

private:
    struct Item {
        std::shared_ptr<mime::MailHeader> header;
        std::shared_ptr<mime::MailMessage> message; // held while it is the current download
        std::weak_ptr<mime::MailMessage> handedOut; // the last download, while a caller keeps it
    };
    const Item* at(int k) const;

    std::vector<Item> items_;
    int downloaded_ = 0; // index of the item holding a downloaded message, 0 = none
};

} // namespace platform::pop3
