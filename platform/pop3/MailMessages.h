#pragma once
// The session's message collection (`Messages`): after the header download, item i (1-based) is
// the header object of message i on the server; after DownloadMessage(i) item i is the
// downloaded message until the next download puts the next one there.
//
// The header texts of every message are kept packed, not as objects: a header object is made
// when an item is asked for and lives as long as its caller keeps it, so a pickup's memory does
// not grow with the mailbox by an object per message. A delete flag set on a header object
// stays with its message after the object is let go.

#include "platform/mime/MailMessage.h"
#include "platform/pop3/PackedTexts.h"

#include <QHash>
#include <memory>
#include <vector>

namespace platform::pop3 {

class MailMessages {
public:
    // Empties the collection.
    void DeleteAll();
    // Number of items: the messages on the server after the header download.
    int Count() const { return count_; }
    // Item k (1-based): the downloaded message when item k holds one, else the header object
    // (the same object while a caller keeps it). Null when k is out of range.
    std::shared_ptr<mime::MailHeader> item(int k) const;
    // The downloaded message at k; null when item k holds only its header object.
    std::shared_ptr<mime::MailMessage> message(int k) const;

    // Used by the sessions that fill the collection, in server order.
    void append(const mime::MailHeader& header);
    // Puts the downloaded message at k, carrying over the header object's delete flag, and puts
    // the previous downloaded message (if another) back to its header object, which keeps that
    // message's delete flag, so that at most one full message is held. Returns k, or -1 when k is
    // out of range.
    int setMessage(int k, std::shared_ptr<mime::MailMessage> message);
    // True when the caller asked for message k to be removed from the server, on its header
    // object or on its downloaded message.
    bool isFlaggedForDeletion(int k) const;

private:
    // Shared with the header objects handed out, whose flags come back to it when they go.
    struct Store {
        PackedTexts texts;                                // kFields texts per message
        std::vector<bool> flagged;                        // index k - 1
        QHash<int, std::weak_ptr<mime::MailHeader>> live; // header objects handed out
    };
    static constexpr int kFields = 6;
    bool inRange(int k) const { return k >= 1 && k <= count_; }

    std::shared_ptr<Store> store_ = std::make_shared<Store>();
    int count_ = 0;
    std::shared_ptr<mime::MailMessage> downloaded_; // the current download, held
    int downloadedAt_ = 0;                          // its index, 0 = none
    // Downloads a caller still keeps, whose flags still count.
    QHash<int, std::weak_ptr<mime::MailMessage>> handedOut_;
};

} // namespace platform::pop3
