#pragma once
// What the profile dialog needs of the main window: the profile it runs, the guard that keeps
// pickups and sends out of a switch or a deletion, the save of the profile it leaves, this
// copy's claim on a profile, and the reload. The main window implements it
// (mainwindow/MainWindowProfileHost.h); tests put a double in its place.
//
// Every method is called on the user-interface thread.

#include <QString>
#include <memory>

namespace core {

class ProfileSwitchHost {
public:
    // Keeps pickups, sends and deletions of messages out while it lives.
    class RunHold {
    public:
        virtual ~RunHold() = default;
    };
    enum class Work { Switch, Deletion };

    virtual ~ProfileSwitchHost() = default;

    // The caption of the main window's `lProfile`: the profile this copy runs.
    virtual QString ProfileName() = 0;
    // Takes the run guard for `work`; nullptr while a run holds it, with the reason in `refusal`.
    virtual std::unique_ptr<RunHold> holdRuns(Work work, QString& refusal) = 0;
    // Saves the main window's lists and options into the profile it runs.
    virtual void Apply() = 0;
    // Claims `profile` for this copy (lock and marker); false while another live copy holds it.
    virtual bool claimProfile(const QString& profile) = 0;
    // Sets `lProfile`, puts the welcome page in both previews with the message buttons off
    // (a profile without index files leaves them so), then loads the profile (Initalise).
    virtual void loadProfile(const QString& profile) = 0;
};

} // namespace core
