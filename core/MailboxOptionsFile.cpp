#include "core/MailboxOptionsFile.h"

#include "core/Module1.h"
#include "core/OptionFile.h"
#include "platform/TextFile.h"

#include <cmath>
#include <limits>

namespace core {

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Takes an address value as stored only when what will be sent — the unescaped text — passes
// `isValid`; otherwise the value keeps what it had.
void takeAddress(QString& value, const QString& stored, bool (*isValid)(const QString&)) {
    if (isValid(UnescapeField(stored))) value = stored;
}

// A forward list is taken as the mailbox's own test of an address takes it, or when it reads as
// a list of addresses (a quoted name may hold "@" or "," that the plain test trips over). A list
// with one unusable piece is taken as stored: the send step refuses that forward with an error
// the user sees, where dropping the list here would send the mailbox's forwards to nobody,
// silently.
bool isForwardList(const QString& list) {
    return IsValidEmail(list) || IsValidAddressList(list);
}

QString optionLine(const QString& name, int index, const QString& value) {
    return encodeOptionLine(OptionLine{name, index, {value}});
}

QString choice(bool selected) {
    return selected ? kTrue : kFalse;
}

} // namespace

QString MailboxOptions::sendMailbox(const QString& mailbox,
                                    const std::function<bool(const QString&)>& isListed) const {
    if (!bUseAlternate || sAlternateAccount.isEmpty()) return mailbox;
    return isListed && isListed(sAlternateAccount) ? sAlternateAccount : mailbox;
}

MailboxOptions ReadMailboxOptions(const QString& path) {
    MailboxOptions o;
    if (!FileExists(path)) return o;
    for (const QString& line : platform::readLines(path)) {
        const QStringList f = line.split(u',');
        if (f.size() < 3) continue;
        const QString& name = f[0];
        const bool switchedOn = f[1] == u"1" && f[2] == kTrue;
        if (name == u"POriginal") {
            const Number mode = ToNumber(f[1]);
            if (f[2] == kTrue && mode.isNumber)
                o.nOriginalFrom = static_cast<int>(mode.toInteger());
        } else if (name == u"PScheduleOn") {
            if (switchedOn) o.bScheduleOn = true;
        } else if (name == u"PCounter") {
            if (switchedOn) o.bCountLimit = true;
        } else if (name == u"PTxtOriginalFrom") {
            takeAddress(o.sOriginalFrom, f[2], IsValidEmail);
        } else if (name == u"PTxtAdvancedTo") {
            takeAddress(o.sAdvancedTo, f[2], isForwardList);
        } else if (name == u"PTxtAdvancedCc") {
            takeAddress(o.sAdvancedCc, f[2], isForwardList);
        } else if (name == u"PTxtAdvancedBcc") {
            takeAddress(o.sAdvancedBcc, f[2], isForwardList);
        } else if (name == u"PTxtCollectFirst") {
            // Read as the dialog shows it: the escape of a typed "1,000" holds digits of its
            // own. Rounded to nearest, halves to the even neighbour (the default rounding mode).
            const double count = std::nearbyint(ToNumber(UnescapeField(f[2])).orZero());
            if (count > 0 && count <= std::numeric_limits<qint32>::max())
                o.nCollectFirst = static_cast<long>(count);
        } else if (name == u"PFilterDefaults") {
            if (switchedOn) o.bFilterAddresses = false;
        } else if (name == u"PThisAccount") {
            if (switchedOn) o.bUseAlternate = true;
        } else if (name == u"PCboAlternateAccount") {
            o.sAlternateAccount = UnescapeField(f[2]);
        }
    }
    return o;
}

QStringList MailboxOptionsLines(const MailboxOptionsForm& form) {
    return {
        optionLine(QStringLiteral("PScheduleOn"), 1, choice(form.scheduleAtTimesBelow)),
        optionLine(QStringLiteral("PScheduleOn"), 0, choice(!form.scheduleAtTimesBelow)),
        optionLine(QStringLiteral("PCboAlternateAccount"), 0, form.alternateAccount),
        optionLine(QStringLiteral("PThisAccount"), 1, choice(form.alternativeAccount)),
        optionLine(QStringLiteral("PThisAccount"), 0, choice(!form.alternativeAccount)),
        optionLine(QStringLiteral("PTxtCollectFirst"), 0, form.collectFirst),
        optionLine(QStringLiteral("PCounter"), 1, choice(form.onlyCollectFirst)),
        optionLine(QStringLiteral("PCounter"), 0, choice(!form.onlyCollectFirst)),
        optionLine(QStringLiteral("PFilterDefaults"), 1, choice(form.useSettingsBelow)),
        optionLine(QStringLiteral("PFilterDefaults"), 0, choice(!form.useSettingsBelow)),
        optionLine(QStringLiteral("PTxtAdvancedCc"), 0, form.advancedCc),
        optionLine(QStringLiteral("PTxtAdvancedTo"), 0, form.advancedTo),
        optionLine(QStringLiteral("PTxtAdvancedBcc"), 0, form.advancedBcc),
        optionLine(QStringLiteral("POriginal"), 2, choice(form.originalFrom == 2)),
        optionLine(QStringLiteral("PTxtOriginalFrom"), 0, form.originalFromAddress),
        optionLine(QStringLiteral("POriginal"), 1, choice(form.originalFrom == 1)),
        optionLine(QStringLiteral("POriginal"), 0, choice(form.originalFrom == 0)),
    };
}

bool WriteMailboxOptions(const QString& path, const MailboxOptionsForm& form) {
    if (path.isEmpty()) return false;
    return platform::writeLines(path, MailboxOptionsLines(form));
}

bool WriteWizardMailboxOptions(const QString& path, bool scheduleAtTimesBelow) {
    if (path.isEmpty()) return false;
    return platform::writeLines(
        path, {optionLine(QStringLiteral("PScheduleOn"), 0, choice(!scheduleAtTimesBelow)),
               optionLine(QStringLiteral("PScheduleOn"), 1, choice(scheduleAtTimesBelow))});
}

} // namespace core
