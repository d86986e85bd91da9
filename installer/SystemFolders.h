#pragma once
// The folders the installer's folder variables name, and the read-only registry its registry
// paths read: two seams, faked by the tests.

#include <QString>
#include <optional>

namespace installer {

class PlatformFolders {
public:
    virtual ~PlatformFolders() = default;
    // The temporary folder, without a trailing "/".
    virtual QString temporary() = 0;
    // The current directory, without a trailing "/".
    virtual QString current() = 0;
    // The user's fonts, desktop and documents folders; empty when the desktop has none.
    virtual QString fonts() = 0;
    virtual QString desktop() = 0;
    virtual QString documents() = 0;
    // Creates a new folder "SFX......" in the temporary folder, readable by its owner only,
    // and returns its path (empty on failure).
    virtual QString makeUniqueTemporaryFolder() = 0;
};

// The real folders: $TMPDIR or /tmp, ~/.local/share/fonts, the XDG desktop and documents.
class SystemFolders : public PlatformFolders {
public:
    QString temporary() override;
    QString current() override;
    QString fonts() override;
    QString desktop() override;
    QString documents() override;
    QString makeUniqueTemporaryFolder() override;
};

enum class RegistryRoot { CurrentUser, LocalMachine, Users };

class RegistryReader {
public:
    virtual ~RegistryReader() = default;
    // The value `name` of `key` under `root`, or nothing when the key or value is missing.
    virtual std::optional<QString> read(RegistryRoot root, const QString& key,
                                        const QString& name) = 0;
};

// This system has no registry: it knows the program-files folder (/opt when running as root,
// else the user's data folder ~/.local/share) and finds nothing else.
class SystemRegistry : public RegistryReader {
public:
    std::optional<QString> read(RegistryRoot root, const QString& key,
                                const QString& name) override;
};

inline const QString kProgramFilesKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
inline const QString kProgramFilesValue = QStringLiteral("ProgramFilesDir");

} // namespace installer
