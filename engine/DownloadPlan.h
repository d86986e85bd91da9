#pragma once
// The messages a pickup's loop will download next, told before it gets to them: the POP3 session
// asks a pipelining server for exactly those ahead, so that the server sends them while the loop
// stores the one before, and nothing goes out that the loop would only read and let go.

#include <QString>
#include <deque>
#include <vector>

namespace platform::pop3 {
class Pop3Session;
}

namespace engine {

class EngineHost;
struct PickupRun;

class DownloadPlan {
public:
    // The messages the loop will download after message i (the one it downloads now), in server
    // order, at most `most`: those that are not duplicates of a stored message as far as the ids
    // given so far tell, and no more than the collect-first limit leaves once message i is
    // stored. Asked before each download, with i rising.
    std::vector<int> after(int i, const PickupRun& run, EngineHost& host,
                           platform::pop3::Pop3Session& session, int most);

private:
    bool isWanted(int j, const PickupRun& run, EngineHost& host,
                  platform::pop3::Pop3Session& session) const;

    std::deque<int> wanted_; // messages judged to be downloaded, after the last one asked about
    int judgedThrough_ = 0;  // the last message judged
};

// True when `id` is a message this mailbox stored: its record is in Mail In and its page in the
// mailbox folder. Such a message is a duplicate and is not downloaded again.
bool IsStoredMessage(const PickupRun& run, EngineHost& host, const QString& id);

} // namespace engine
