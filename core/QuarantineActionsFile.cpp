/*
 * Reads the quarantine actions from an option file, starting from the default values and changing
 * only what a recognised line validly sets.
 */
#include "core/QuarantineActionsFile.h"

#include "core/Module1.h"
#include "core/OptionFile.h"

namespace core {

QuarantineActions ReadQuarantineActions(const QString& path) {
    QuarantineActions a;
    for (const QStringList& f : ReadOptionFields(path)) {
        const QString& name = f[0];
        const QString value = UnescapeField(f[2]);
        // Only the exact text "1" counts as ticked. Any other value leaves the flag alone, so a
        // later line cannot clear what an earlier one set.
        const bool ticked = f[2] == u"1";
        if (name == u"PReply") {
            if (ticked) a.bQuarantineReply = true;
        } else if (name == u"PTxtReplyMessage") {
            // A reply file that does not exist at this moment is left out, and the member keeps
            // its earlier value.
            if (FileExists(value)) a.QuarantineReplyFile = value;
        } else if (name == u"PTxtFrom") {
            if (IsValidEmail(value)) a.QuarantineReplyFrom = f[2];
        } else if (name == u"PDelete") {
            if (ticked) a.bQuarantineDelete = true;
        } else if (name == u"PForward") {
            if (ticked) a.bQuarantineForward = true;
        } else if (name == u"PTxtCheckerMail") {
            if (IsValidEmail(value)) a.CheckerAddress = value;
        } else if (name == u"PDontProcess") {
            if (ticked) a.bDontProcess = true;
        }
    }
    return a;
}

} // namespace core
