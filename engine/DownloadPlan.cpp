#include "engine/DownloadPlan.h"

#include "engine/EngineHost.h"
#include "engine/PickupRun.h"
#include "platform/FileSystem.h"
#include "platform/pop3/Pop3Session.h"
#include "store/MessagePaths.h"

#include <algorithm>

namespace engine {

bool IsStoredMessage(const PickupRun& run, EngineHost& host, const QString& id) {
    // The record first: a new message has none, and its page need not be looked for.
    return run.messageIds.isRecorded(id) &&
           platform::fileSystem().fileExists(
               store::MessageBodyFile(host.profileFolder(), run.sMailbox, id));
}

std::vector<int> DownloadPlan::after(int i, const PickupRun& run, EngineHost& host,
                                     platform::pop3::Pop3Session& session, int most) {
    while (!wanted_.empty() && wanted_.front() <= i)
        wanted_.pop_front();
    judgedThrough_ = std::max(judgedThrough_, i);
    const long left = run.collectFirstLeft();
    if (left >= 0) most = int(std::min<long>(most, std::max<long>(left - 1, 0)));
    const int count = session.Messages.Count();
    while (int(wanted_.size()) < most && judgedThrough_ < count) {
        ++judgedThrough_;
        if (isWanted(judgedThrough_, run, host, session)) wanted_.push_back(judgedThrough_);
    }
    return {wanted_.begin(), wanted_.begin() + std::min<qsizetype>(most, wanted_.size())};
}

// Judged with the id the message would get now; a message between that takes the same id first
// changes it, and then the loop asks for another message than planned: the session lets go of
// what it asked for ahead, and nothing is stored wrongly.
bool DownloadPlan::isWanted(int j, const PickupRun& run, EngineHost& host,
                            platform::pop3::Pop3Session& session) const {
    const std::shared_ptr<platform::mime::MailHeader> header = session.Messages.item(j);
    const QString id =
        header ? run.messageIds.peekId(session.MessageUid(j), header->FromAddr, header->Subject,
                                       session.MessageSize(j), header->Date)
               : run.messageIds.peekId(session.MessageUid(j), {}, {}, session.MessageSize(j));
    return !IsStoredMessage(run, host, id);
}

} // namespace engine
