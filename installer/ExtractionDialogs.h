#pragma once
// What the extraction driver asks of the user while it runs: the modeless progress dialog,
// which doubles as the overwrite question, and the password dialog. The installer's own
// dialogs implement it; tests script it.

#include <QString>

class QWidget;

namespace installer {

struct InstallerRun;

// The overwrite question's answers (the dialog answer of the run state).
namespace answer {
constexpr int Waiting = 255, Yes = 0, No = 1, Cancel = 2, YesAlways = 20, NoAlways = 21;
}

struct PasswordAnswer {
    enum Button { Ok, Skip, CancelAll };
    Button button = CancelAll;
    QString text; // what was typed, as typed (with Ok)
};

class ExtractionDialogs {
public:
    virtual ~ExtractionDialogs() = default;
    // Creates the progress dialog over `owner`, shown or kept hidden.
    virtual void openProgress(InstallerRun& run, QWidget* owner, bool visible) = 0;
    virtual void closeProgress() = 0;
    // Called for every written block: shows `name` and the bar at `position` (0..50000) and
    // lets pending events run, at a pace that keeps the window's cost small (a call may do
    // neither), and says whether Cancel has been pressed.
    virtual bool progress(InstallerRun& run, const QString& name, int position) = 0;
    // Asks whether the existing file `path` is to be overwritten; one of answer::*.
    virtual int question(InstallerRun& run, const QString& path) = 0;
    // Asks for the password of the member `name`.
    virtual PasswordAnswer password(InstallerRun& run, const QString& name) = 0;
};

} // namespace installer
