#pragma once
// The command run after extraction: placeholders expanded, split into a program and its
// arguments, started without a shell in the extraction folder.

#include <QString>
#include <QStringList>

class QProcess;
class QWidget;

namespace installer {

struct InstallerRun;

// Starts programs for the installer.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts `program` with `arguments` in `folder`; false with the system's text in `error`.
    // A program not to be waited for runs on after the installer ends.
    virtual bool start(const QString& program, const QStringList& arguments, const QString& folder,
                       bool wait, QString& error) = 0;
    // Waits for the program last started with `wait` to end, letting the installer's events
    // run.
    virtual void waitForEnd() = 0;
};

// QProcess; a program not waited for runs on after the installer.
class ProcessStarter : public ProgramStarter {
public:
    ~ProcessStarter() override;
    bool start(const QString& program, const QStringList& arguments, const QString& folder,
               bool wait, QString& error) override;
    void waitForEnd() override;

private:
    QProcess* process_ = nullptr;
};

// What RunCommand starts for `command`.
struct CommandLaunch {
    QString file;       // after the placeholders, before the first "|"
    QString parameters; // after it
    QString folder;     // the working folder
    QString program;    // what is started: the file itself, or xdg-open
    QStringList arguments;
};

// The command's placeholders expanded ("><", {P}, "../", "./", {S}/, {S}) and its parts.
CommandLaunch PrepareCommand(const InstallerRun& run, const QString& command);

// Splits parameters at blanks; double quotes group and are dropped.
QStringList SplitParameters(const QString& parameters);

// Hides `dialog` and run.owner, starts the command and, with WaitThenRemoveFiles, waits for
// its end. A failed start shows the dialogs again (not in a scripted run) and the file's path
// with the system's text (caption TextString 35, warning icon, over `dialog`) and returns
// false.
bool RunCommand(InstallerRun& run, const QString& command, ProgramStarter& starter,
                QWidget* dialog);

} // namespace installer
