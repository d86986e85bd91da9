#pragma once
#include "tests/support/WaitFor.h"

#include <QProcess>
#include <QString>

namespace testing_support {

// Another process that holds a profile's lock until it is killed, as a running copy does.
class LockHolder {
public:
    explicit LockHolder(const QString& lockPath) {
        process_.start("/usr/bin/python3", {"-c",
                                            "import fcntl, sys, time\n"
                                            "f = open(sys.argv[1], 'a')\n"
                                            "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                            "print('locked', flush=True)\n"
                                            "time.sleep(300)\n",
                                            lockPath});
        while (!process_.canReadLine() && process_.waitForReadyRead(kBackstopMs)) {
        }
        locked_ = process_.readLine().trimmed() == "locked";
    }
    ~LockHolder() { kill(); }
    // Asks from another process whether some process holds the lock at `lockPath` now.
    static bool heldElsewhere(const QString& lockPath) {
        QProcess probe;
        probe.start("/usr/bin/python3", {"-c",
                                         "import fcntl, sys\n"
                                         "f = open(sys.argv[1], 'a')\n"
                                         "try:\n"
                                         "    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                                         "    print('free')\n"
                                         "except OSError:\n"
                                         "    print('held')\n",
                                         lockPath});
        probe.waitForFinished(kBackstopMs);
        return probe.readAll().trimmed() == "held";
    }
    bool locked() const { return locked_; }
    // Ends the holder the way a crash does: no code of its own runs.
    void kill() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    bool locked_ = false;
};

} // namespace testing_support
