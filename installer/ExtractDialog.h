#pragma once
// "EXTRACTING": the modeless progress dialog of the Extract step, which turns into the
// overwrite question, and the extraction dialogs the driver talks to (this dialog and
// "PASSWD").

#include "installer/ExtractionDialogs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace installer {

class ExtractDialog : public QDialog {
    Q_OBJECT
public:
    ExtractDialog(InstallerRun& run, QWidget* owner);

    // Builds the view of run.extraction.dialogMode: 1 the question, anything else progress.
    void ExtractDlgProc_Init();
    // The name field, set only when the text differs (letter case ignored).
    void showName(const QString& name);

    QPushButton* Cancel;     // 2
    QPushButton* Yes;        // 6
    QPushButton* No;         // 7
    QLabel* label;           // 103
    QLineEdit* name;         // 101
    QProgressBar* progress;  // 102
    QCheckBox* dontAskAgain; // 401
    QLabel* product;         // 105

public slots:
    // Esc or the title bar: No to the question (the tick not taken), Cancel to the progress.
    void reject() override;

private:
    void answer(int reply);
    void Cancel_Click();

    InstallerRun& run_;
};

// The real extraction dialogs.
class ExtractingDialogs : public ExtractionDialogs {
public:
    ~ExtractingDialogs() override;
    void openProgress(InstallerRun& run, QWidget* owner, bool visible) override;
    void closeProgress() override;
    bool progress(InstallerRun& run, const QString& name, int position) override;
    int question(InstallerRun& run, const QString& path) override;
    PasswordAnswer password(InstallerRun& run, const QString& name) override;

    ExtractDialog* dialog() const { return dialog_; }

private:
    QPointer<ExtractDialog> dialog_;
    QElapsedTimer sincePace_; // since the window was last brought up to date
};

} // namespace installer
