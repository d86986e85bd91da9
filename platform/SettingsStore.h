#pragma once
// The per-user settings store: a few text values in named sections, kept under the program
// title ("Settings", "Running", "Attachments", "AdvSettings"). Every value is text; a number is
// stored as its decimal text.
//
// Contract of every implementation:
// - Sections and keys are any text, compared exactly (case counts). Keys may come from mail
//   data (a file extension under "Attachments"), so every character of a key, "=", "]", "/",
//   "\", "%" and line breaks included, stays part of that one key. An empty section or key
//   names no value.
// - value() gives the stored text, or `fallback` when nothing is stored under that name or the
//   store cannot be read. It never fails otherwise.
// - setValue() stores the text and returns true once it is on disk. When it cannot be written
//   it returns false and the previous value stays, on disk and for value().
// - What one store wrote is read by any other store on the same file, in this process or
//   another (the single-instance marker is shared between running copies).

#include "platform/Service.h"

#include <QString>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual QString value(const QString& section, const QString& key,
                          const QString& fallback = {}) = 0;
    virtual bool setValue(const QString& section, const QString& key, const QString& value) = 0;
};

// The store on an INI file (QSettings' INI format).
class IniSettingsStore : public SettingsStore {
public:
    // The user's store: "Vantro/Vantro.ini" in the user's config folder ($XDG_CONFIG_HOME, else
    // ~/.config, as Qt resolves it).
    IniSettingsStore();
    // The store on the INI file at `path` (created on the first write, with its folder).
    explicit IniSettingsStore(const QString& path);

    // The INI file's path.
    QString fileName() const { return path_; }

    QString value(const QString& section, const QString& key,
                  const QString& fallback = {}) override;
    bool setValue(const QString& section, const QString& key, const QString& value) override;

private:
    QString path_;
};

inline SettingsStore& settingsStore() {
    return service<SettingsStore>();
}

} // namespace platform
