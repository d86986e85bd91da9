#pragma once
// What MessageLists keeps for each of its two lists. Private to the store's list code.

#include "store/LinesDigest.h"
#include "store/MessageLists.h"

#include <optional>

namespace store {

// One message of a list: its Account and Id (an Id alone may stand in several mailboxes).
inline QString messageKey(const QString& account, const QString& id) {
    return account + u'\n' + id;
}
inline QString messageKey(const MessageRecord& record) {
    return messageKey(record.Account, record.Id);
}

struct MessageLists::ListState {
    ListState(const QString& listName, MessageListControl& list, const QString& reading)
        : name(listName), control(list), readingText(reading) {}

    QString name;                // "Mail In" or "Mail Out"
    MessageListControl& control; // the list on screen
    QString readingText;         // status text while the list is read
    qint64 lastKey = 10000;      // the last arrival key given; keys only grow
    QSet<QString> marks;         // messageKey of each row with a pending deletion mark
    QString marksIndex;          // the index file the marks were made on

    // What the rows were made from, while they are exactly what a fill would make of it: the
    // index, the View menu's state, and the lines read (a fill's, then each line AddToList
    // added). Forgotten when rows change any other way, or when rows are marked; so a purge
    // that reads the same lines and drops none of them needs no refill to know the list agrees.
    struct Source {
        QString index;
        MessageViewFilter filter;
        LinesDigest lines;
    };
    std::optional<Source> shownFrom;
};

} // namespace store
