#pragma once
// "PASSWD": asks for the password of one encrypted member. The button pressed travels apart
// from the text, so any typed password is tried as it stands.

#include "installer/ExtractionDialogs.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace installer {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    // For the member named by run.extraction.currentName.
    PasswordDialog(InstallerRun& run, QWidget* owner);
    // Runs the dialog modally; Esc and the title bar count as Cancel all.
    PasswordAnswer ask();

    QLineEdit* password; // 101
    QPushButton* OK;     // 1
    QPushButton* Cancel; // 2: cancel all
    QPushButton* Skip;   // 102

private:
    PasswordAnswer::Button button_ = PasswordAnswer::CancelAll;
};

} // namespace installer
