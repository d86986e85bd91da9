#pragma once
// The state of one pickup of one mailbox: made at the start of the run with these initial
// values, read and written by its steps, dropped at its end.

#include <QString>

namespace engine {

struct PickupRun {
    // The mailbox being collected, and whether the run is one step of a collect-all pass.
    QString sMailbox;
    bool bAll = false;

    // Error lines of the run, each ended by CR LF; only a failed connect or header download
    // adds one.
    QString sErrorText;
    // The mailbox that sends the forwards, replies and checker copies made by this run.
    QString sSendMailbox;

    // From the mailbox's options file.
    bool bScheduleOn = false;
    bool bUseAlternate = false;
    bool bFilterAddresses = true; // false: forwards go to the mailbox's own forward addresses
    int nOriginalFrom = -1;       // From of forwards: 0 sender, 1 fixed address, 2 recipient
    QString sOriginalFrom;        // the fixed From address, as stored (escaped)
    QString sAdvancedTo;          // the mailbox's forward addresses, as stored (escaped)
    QString sAdvancedCc;
    QString sAdvancedBcc;
    bool bCountLimit = false;
    long nCollectFirst = -1; // new messages after which the run stops

    bool bDialled = false;      // the run dialled up and hangs up at its end
    int nToday = 0;             // DayNumber of the run's date
    long nNew = 0;              // messages stored
    long nChecked = 0;          // messages looked at, duplicates included
    bool bDeleteDefault = true; // false when the mailbox leaves mail on the server
    long nResult = 0;           // result code of the connect and of the header download

    // The Mail In and Mail Out index files the message loop appends to, record by record.
    QString hInbox;
    QString hOutbox;

    // Per message.
    QString sMessageId;
    long nIndex = 0; // the downloaded message's index; negative when the download failed
    bool bDeleteThis = false;
};

} // namespace engine
