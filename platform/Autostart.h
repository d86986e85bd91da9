#pragma once
// The programs the desktop starts when the user logs in, each under an entry of its own name:
// per user, as the desktop keeps them (XDG autostart: a desktop entry file "<name>.desktop" in
// the user's autostart folder). The program adds and removes its own entry.

#include "platform/Service.h"

#include <QByteArray>
#include <QString>

namespace platform {

class Autostart {
public:
    virtual ~Autostart() = default;
    // Adds the entry `name`, or replaces it, so that the desktop starts `program` (a full path)
    // with no argument. False when it could not be written; no new entry is then left.
    virtual bool add(const QString& name, const QString& program) = 0;
    // Removes the entry `name`. True when no such entry is left, also when there was none;
    // false when it is there and could not be removed.
    virtual bool remove(const QString& name) = 0;
};

// Entries as desktop entry files in `folder` (by default the user's autostart folder,
// $XDG_CONFIG_HOME/autostart), made when missing. Files are written, whole, and removed through
// the file-system seam.
class DesktopAutostart : public Autostart {
public:
    explicit DesktopAutostart(QString folder = defaultFolder());
    static QString defaultFolder();
    // The file of the entry `name`.
    QString entryPath(const QString& name) const;

    bool add(const QString& name, const QString& program) override;
    bool remove(const QString& name) override;

private:
    QString folder_;
};

// The Exec value that starts `program` and nothing else: the path as one argument in double
// quotes, by the desktop-entry rules for quoting, field codes ("%") and string values, so blanks,
// quotes, "%", "$", "`" and "\" in it reach no shell and expand to nothing.
QString desktopExecValue(const QString& program);
// The text of the desktop entry file that starts `program` under the name `name`.
QByteArray desktopEntryText(const QString& name, const QString& program);

inline Autostart& autostart() {
    return service<Autostart>();
}

} // namespace platform
