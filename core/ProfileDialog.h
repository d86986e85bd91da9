#pragma once
// The logic of the profile dialog: the list of profiles, New Profile, Use, Delete and the switch
// on OK. It holds the dialog's state and asks its questions through the dialogs service; the
// window (frmProfile) shows the state and forwards its buttons here.
//
// A switch or a deletion holds the run guard for its whole length, so that no pickup or send
// moves its records into the other profile. A profile this copy runs, or whose lock another live
// copy holds, can be neither switched to nor deleted.

#include "core/ProfileSwitchHost.h"

#include <QString>
#include <QStringList>

namespace core {

class ProfileDialog {
public:
    explicit ProfileDialog(ProfileSwitchHost& host) : host_(host) {}

    // Shows `sProfile` as current and lists the profiles other than `sExclude`, selecting
    // `sProfile` (or the first).
    void Initalise(const QString& sProfile, const QString& sExclude);

    void NewProfile();
    // Chooses the selected profile as the one OK switches to.
    void Use();
    // Deletes the selected profile's folder with everything in it.
    void Delete();
    // Switches the program to the chosen profile; true when the dialog is to close.
    bool Ok();

    // The dialog's state, which its window shows.
    QString label() const { return label_; }
    const QStringList& entries() const { return entries_; }
    int selected() const { return selected_; } // -1: none
    void select(int index) { selected_ = index >= 0 && index < entries_.size() ? index : -1; }
    bool okEnabled() const { return okEnabled_; }
    bool changePending() const { return changePending_; }

private:
    // True (with the message shown) when `name` runs here or in another live copy.
    bool runsSomewhere(const QString& name);
    void removeProfileFolder(const QString& name);

    ProfileSwitchHost& host_;
    QString label_;
    QStringList entries_;
    int selected_ = -1;
    bool okEnabled_ = false;
    bool changePending_ = false;
};

} // namespace core
