#pragma once
// A mailbox's advanced options, <MailboxName>ADV.prf: an option file of the advanced mailbox
// setup. The engine reads it at the start of every pickup of the mailbox; the advanced setup
// dialog and the account wizard write it. A missing file means the defaults.

#include <QString>
#include <QStringList>
#include <functional>

namespace core {

// What a pickup takes from the file. Defaults: no schedule, the mailbox sends for itself, no
// collect limit, forwards to the filters' own addresses, no From choice stored.
struct MailboxOptions {
    bool bScheduleOn = false;     // "Active at the times below"
    bool bUseAlternate = false;   // "Alternative Account:"
    QString sAlternateAccount;    // the alternative's MailboxName
    bool bCountLimit = false;     // "Only collect the first:"
    long nCollectFirst = -1;      // that number, when above 0
    bool bFilterAddresses = true; // false: "Use Settings Below"
    QString sAdvancedTo;          // forward addresses, as stored (escaped); empty unless valid
    QString sAdvancedCc;
    QString sAdvancedBcc;
    int nOriginalFrom = -1; // From of forwards: 0 sender, 1 sOriginalFrom, 2 recipient
    QString sOriginalFrom;  // as stored (escaped); empty unless valid

    // The mailbox that sends what a pickup of `mailbox` makes: the alternative while it is
    // chosen, named and still a row of the mailbox list (`isListed`), else `mailbox` itself.
    QString sendMailbox(const QString& mailbox,
                        const std::function<bool(const QString&)>& isListed) const;
};

// The options as a pickup reads them, line by line as text (not through parseOptionLine: the
// index must read exactly "1" and values stay as stored): lines of fewer than three fields are
// skipped, names are compared exactly, a switch is set only by its index-1 line reading "True", an
// address only when what will be sent (the unescaped value) passes IsValidEmail (a forward list
// also when it passes IsValidAddressList, for named forms; a list with one unusable piece is kept
// as stored, and its forward is refused with an error when it is sent), and the collect count is
// read from the unescaped value and rounded half to even.
MailboxOptions ReadMailboxOptions(const QString& path);

// The values of the advanced setup dialog's option controls; default-constructed they are its
// design values.
struct MailboxOptionsForm {
    bool scheduleAtTimesBelow = false;           // PScheduleOn
    QString alternateAccount;                    // PCboAlternateAccount: the selected entry
    bool alternativeAccount = false;             // PThisAccount
    QString collectFirst = QStringLiteral("50"); // PTxtCollectFirst
    bool onlyCollectFirst = false;               // PCounter
    bool useSettingsBelow = false;               // PFilterDefaults
    QString advancedTo;                          // PTxtAdvancedTo, Cc, Bcc (as typed)
    QString advancedCc;
    QString advancedBcc;
    int originalFrom = 0;        // POriginal: the selected button, 0 to 2
    QString originalFromAddress; // PTxtOriginalFrom
};

// The 17 option lines of the dialog, in its control order.
QStringList MailboxOptionsLines(const MailboxOptionsForm& form);

// Replaces the file with the dialog's 17 lines. False when nothing could be written.
bool WriteMailboxOptions(const QString& path, const MailboxOptionsForm& form);

// Replaces the file with the account wizard's two lines: PScheduleOn index 0, then index 1.
bool WriteWizardMailboxOptions(const QString& path, bool scheduleAtTimesBelow);

} // namespace core
