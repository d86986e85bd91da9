#pragma once
// What MessageLists keeps for each of its two lists. Private to the store's list code.

#include "store/MessageLists.h"

namespace store {

struct MessageLists::ListState {
    ListState(const QString& listName, MessageListControl& list, const QString& reading)
        : name(listName), control(list), readingText(reading) {}

    QString name;                // "Mail In" or "Mail Out"
    MessageListControl& control; // the list on screen
    QString readingText;         // status text while the list is read
    qint64 lastKey = 10000;      // the last arrival key given; keys only grow
    QSet<QString> marks;         // Ids with a pending deletion mark
    QString marksIndex;          // the index file the marks were made on
};

} // namespace store
