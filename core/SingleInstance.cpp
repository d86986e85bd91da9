/*
 * Decides by a file lock whether this copy may run under a profile, and records the claim in the
 * settings store. claim() tries the lock first and writes the marker only after that; release()
 * undoes both. The lock alone decides: the marker is never consulted to refuse a copy.
 */
#include "core/SingleInstance.h"

#include "core/ProfileFiles.h"
#include "platform/SettingsStore.h"

namespace core {

namespace {
const QString kSection = QStringLiteral("Running");
const QString kKey = QStringLiteral("Runpath");
} // namespace

QString RunpathValue(const QString& programFolder, const QString& profileName) {
    return programFolder + profileName;
}

QString RunningLockPath(const QString& programFolder, const QString& profileName) {
    const QString folder = ProfileFolder(programFolder, profileName);
    return folder.isEmpty() ? QString() : folder + QStringLiteral(".running.lock");
}

SingleInstance::Claim SingleInstance::claim(const QString& programFolder,
                                            const QString& profileName) {
    const QString own = RunpathValue(programFolder, profileName);
    // The new lock stays in a local until the outcome is known, so a refusal returns with lock_
    // and value_ unchanged.
    auto lock = std::make_unique<platform::FileLock>();
    const QString lockPath = RunningLockPath(programFolder, profileName);
    const auto taken =
        lockPath.isEmpty() ? platform::FileLock::Result::Failed : lock->tryLock(lockPath);
    if (taken == platform::FileLock::Result::Held) return Claim::Refused;

    // A result of Failed still counts as claimed, but without a lock: locked() is then false while
    // value() is set.
    lock_ = taken == platform::FileLock::Result::Taken ? std::move(lock) : nullptr;
    value_ = own;
    platform::SettingsStore& store = platform::settingsStore();
    if (store.value(kSection, kKey) != own) store.setValue(kSection, kKey, own);
    return Claim::Claimed;
}

bool SingleInstance::RunsElsewhere(const QString& programFolder, const QString& profileName) {
    const QString lockPath = RunningLockPath(programFolder, profileName);
    platform::FileLock probe;
    // Failed is not Held, so a lock file that cannot be opened reads as no other copy.
    return !lockPath.isEmpty() && probe.tryLock(lockPath) == platform::FileLock::Result::Held;
}

void SingleInstance::release() {
    if (value_.isEmpty()) return;
    lock_.reset();
    platform::SettingsStore& store = platform::settingsStore();
    if (store.value(kSection, kKey) == value_) store.setValue(kSection, kKey, QString());
    // With value_ empty, a second release() returns at once.
    value_.clear();
}

} // namespace core
