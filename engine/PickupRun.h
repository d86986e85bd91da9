#pragma once
// The state of one pickup of one mailbox: made at the start of the run with these initial
// values, read and written by its steps, dropped at its end.

#include "core/MailboxOptionsFile.h"
#include "core/ProfileFiles.h"
#include "engine/DownloadPlan.h"
#include "engine/MessageIdentity.h"
#include "engine/PickupFilters.h"
#include "engine/PickupScreening.h"
#include "platform/mime/MailMessage.h"

#include <QString>
#include <memory>

namespace engine {

class EngineHost;

// The mailbox's options (bScheduleOn, bUseAlternate, bFilterAddresses, nOriginalFrom,
// sOriginalFrom, sAdvancedTo/Cc/Bcc, bCountLimit, nCollectFirst) are the run's own fields.
struct PickupRun : core::MailboxOptions {
    // The mailbox being collected, and whether the run is one step of a collect-all pass.
    QString sMailbox;
    bool bAll = false;

    // Error lines of the run, each ended by CR LF; only a failed connect or header download
    // adds one.
    QString sErrorText;
    // The mailbox that sends the forwards, replies and checker copies made by this run.
    QString sSendMailbox;

    bool bDialled = false;      // the run dialled up and hangs up at its end
    int nToday = 0;             // DayNumber of the run's date
    long nNew = 0;              // messages stored
    long nChecked = 0;          // messages looked at, duplicates included
    bool bDeleteDefault = true; // false when the mailbox leaves mail on the server
    long nResult = 0;           // result code of the connect and of the header download

    // The Mail In and Mail Out index files the message loop appends to, record by record.
    QString hInbox;
    QString hOutbox;
    // A record went into Mail Out since its index was last synced: the index goes to the disk
    // before the received message's own record, which would have the next pickup pass the
    // message over as stored and so lose the copy or reply an abrupt end left unsynced.
    bool bOutboxUnsynced = false;
    // The mailbox's folder was found or made by this run: not looked for again for every
    // message, unless a message's files could not be written.
    bool bFolderMade = false;

    // The ids the message loop gives and the ones on record (MessageIds::beginLoop).
    MessageIds messageIds;
    // The messages the loop will download next, told to the session before each download.
    DownloadPlan downloadPlan;

    // The screening settings and the filters of this mailbox with their rules, read once before
    // the connect (LoadPickupFilters) and held for every message of the run.
    ScreeningSettings screening;
    QList<LoadedFilter> LoadedFilters;
    QList<RuleRow> RuleRows;

    // Per message.
    std::shared_ptr<platform::mime::MailHeader> oHeader; // its header object on the session
    QString sMessageId;
    long nIndex = 0; // the downloaded message's index; negative when the download failed
    bool bDeleteThis = false;

    // How many more messages the collect-first limit lets the loop store; -1 without a limit.
    long collectFirstLeft() const {
        if (!bCountLimit || nCollectFirst <= 0) return -1;
        return nNew >= nCollectFirst ? 0 : nCollectFirst - nNew;
    }
};

// Reads the mailbox's options into the run and settles the sending mailbox: the alternative
// only while it is chosen and still a row of the mailbox list, else run.sMailbox.
void ReadPickupOptions(PickupRun& run, EngineHost& host);

// The files of the profile a run works in: the host's profile folder and the current
// ProfileName, which names the profile's settings files.
core::ProfileFiles pickupProfileFiles(EngineHost& host);

} // namespace engine
