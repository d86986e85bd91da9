#pragma once
// One running copy per program folder and profile.
//
// The settings value "Running\Runpath" (one per user) holds the program folder path directly
// followed by the profile name of the copy that last claimed it. On its own it cannot tell a
// running copy from one that crashed, and it remembers one claim only. So each claim also
// takes a lock on a file in the profile's folder, which the kernel lets go when the holding
// process ends in any way: a copy is refused exactly while another live copy holds the lock of
// the same program folder and profile. The marker stays for those who read it (the profile
// dialog, other copies).

#include "platform/FileLock.h"

#include <QString>
#include <memory>

namespace core {

// The marker value of a copy: the program folder path directly followed by the profile name.
QString RunpathValue(const QString& programFolder, const QString& profileName);

// The lock file of a profile: ".running.lock" in <program folder>/profiles/<profile>/. Empty
// when the profile name is not one safe path component.
QString RunningLockPath(const QString& programFolder, const QString& profileName);

class SingleInstance {
public:
    enum class Claim {
        Claimed, // this copy runs under the profile now; the marker holds its value
        Refused, // another live copy runs under that program folder and profile
    };

    // Claims the profile for this copy: at start-up, and again at each profile switch.
    // Refused while another live copy holds the profile's lock (the claim this copy had stays
    // as it was). Otherwise the lock is taken, the claim this copy had before is let go, and the
    // marker gets this copy's value when it holds another. When the lock file cannot be opened
    // (no profile folder yet, an unusable name) nothing can tell a live copy from a dead one, and
    // the copy is not refused: a stale marker must never lock the user out.
    Claim claim(const QString& programFolder, const QString& profileName);

    // True while another live copy holds the lock of that program folder and profile. Asks
    // without claiming: for a copy that must know before its own claim whether the files it is
    // about to write belong to another copy.
    static bool RunsElsewhere(const QString& programFolder, const QString& profileName);

    // At shutdown: lets the lock go and empties the marker when it still holds this copy's
    // value (a marker another copy wrote since stays). Nothing when this copy claimed nothing.
    void release();

    // The value this copy claimed last; empty before a claim and after release().
    QString value() const { return value_; }
    // True while this copy holds its profile's lock.
    bool locked() const { return lock_ && lock_->held(); }

private:
    std::unique_ptr<platform::FileLock> lock_;
    QString value_;
};

} // namespace core
