/*
 * Shows the progress of an extraction and asks its overwrite questions in one window with two
 * views. ExtractingDialogs sets run.extraction.dialogMode, ExtractDlgProc_Init arranges the window
 * for it, and the buttons leave their reply in run.extraction.dialogAnswer, where the waiting call
 * picks it up. The extraction calls in from its own loop, so progress and question run the event
 * processing themselves. openProgress must come first: without a dialog, progress reports no
 * cancel and question answers No.
 */
#include "installer/ExtractDialog.h"

#include "installer/InstallerRun.h"
#include "installer/PasswordDialog.h"
#include "installer/PathUtils.h"
#include "installer/PrintableName.h"
#include "installer/WindowUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace installer {

ExtractDialog::ExtractDialog(InstallerRun& run, QWidget* owner)
    : QDialog(owner), Cancel(new QPushButton(this)), Yes(new QPushButton(this)),
      No(new QPushButton(this)), label(new QLabel(this)), name(new QLineEdit(this)),
      progress(new QProgressBar(this)), dontAskAgain(new QCheckBox(this)),
      product(new QLabel(this)), run_(run) {
    setObjectName(QStringLiteral("EXTRACTING"));
    setModal(false);
    product->setEnabled(false);
    // The package's texts, one line each, shown as written: no markup of theirs is drawn.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    name->setReadOnly(true);
    name->setAlignment(Qt::AlignCenter);
    progress->setTextVisible(false);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {Yes, No, Cancel})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(label);
    layout->addWidget(name);
    layout->addWidget(progress);
    layout->addWidget(dontAskAgain);
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(390, 160);
    // The "always" replies are above 10: AskOverwrite remembers such a choice and takes the reply
    // modulo 10 to get the plain Yes or No.
    connect(Yes, &QPushButton::clicked, this,
            [this] { answer(dontAskAgain->isChecked() ? answer::YesAlways : answer::Yes); });
    connect(No, &QPushButton::clicked, this,
            [this] { answer(dontAskAgain->isChecked() ? answer::NoAlways : answer::No); });
    connect(Cancel, &QPushButton::clicked, this, &ExtractDialog::Cancel_Click);
}

void ExtractDialog::ExtractDlgProc_Init() {
    const TextStrings& t = run_.texts;
    const bool question = run_.extraction.dialogMode == 1;
    CenterOnDesktop(this);
    dontAskAgain->setVisible(question);
    Yes->setVisible(question);
    No->setVisible(question);
    Cancel->setVisible(!question);
    progress->setVisible(!question);
    QString current = PrintableName(run_.extraction.currentName);
    CompactPath(current);
    if (question) {
        label->setText(PrintableName(t[28]));
        dontAskAgain->setText(t[29]);
        Yes->setText(t[13]);
        No->setText(t[14]);
        name->setText(current);
        setWindowTitle(FileNamePart(current) + t[36]);
        // The question appears even when the progress window is kept hidden; answer() hides it
        // again in such a run.
        show();
        Yes->setDefault(true);
        Yes->setFocus();
        return;
    }
    label->setText(PrintableName(t[45]));
    Cancel->setText(t[6]);
    Cancel->setEnabled(true);
    product->setText(t[19]);
    name->setText(current);
    setWindowTitle(CaptionText(run_.options.title));
    progress->setRange(0, 50000);
    Cancel->setDefault(true);
    Cancel->setFocus();
}

void ExtractDialog::showName(const QString& text) {
    if (name->text().compare(text, Qt::CaseInsensitive) != 0) name->setText(text);
}

void ExtractDialog::answer(int reply) {
    run_.extraction.dialogAnswer = reply;
    if (!run_.options.progressWindow) hide();
}

void ExtractDialog::Cancel_Click() {
    // The disabled button also records that Cancel was taken: reject() tests it, so a later Esc
    // does nothing.
    Cancel->setEnabled(false);
    label->setText(PrintableName(run_.texts[4]));
    answer(answer::Cancel);
}

// The base class is not called, so the window does not close itself; it stays until the extraction
// has seen the reply and calls closeProgress.
void ExtractDialog::reject() {
    if (run_.extraction.dialogMode == 1)
        answer(answer::No);
    else if (Cancel->isEnabled())
        Cancel_Click();
}

ExtractingDialogs::~ExtractingDialogs() {
    closeProgress();
}

void ExtractingDialogs::openProgress(InstallerRun& run, QWidget* owner, bool visible) {
    closeProgress();
    run.extraction.dialogMode = 0;
    dialog_ = new ExtractDialog(run, owner);
    // An invalid timer lets the first progress call through at once instead of holding it back for
    // the pace.
    sincePace_.invalidate();
    dialog_->ExtractDlgProc_Init();
    if (visible) dialog_->show();
}

void ExtractingDialogs::closeProgress() {
    // The QPointer becomes null when its dialog is deleted, here or by its owner, so calling this
    // again is harmless.
    delete dialog_.data();
}

// The window is redrawn and input let through at most this often. For every written block it
// would cost the run several times what the writing does when the members are small.
constexpr int kPaceMs = 30;

bool ExtractingDialogs::progress(InstallerRun& run, const QString& name, int position) {
    if (!dialog_) return false;
    // Cancel can only have been pressed while events ran: between two paces it was not.
    if (sincePace_.isValid() && sincePace_.elapsed() < kPaceMs) return false;
    // With the clock started at 0 ms, reports at 10 and 29 ms return early and one at 31 ms gets
    // through. Restarting before the drawing counts the time spent on it towards the next pace.
    sincePace_.start();
    // A hidden dialog (/ss) is not laid out again.
    if (dialog_->isVisible()) {
        dialog_->progress->setValue(position);
        QString shown = PrintableName(name);
        CompactPath(shown);
        dialog_->showName(shown);
    }
    // Cleared just before events run, so the test below sees only a reply given during this call.
    run.extraction.dialogAnswer = answer::Waiting;
    QCoreApplication::processEvents();
    return run.extraction.dialogAnswer == answer::Cancel;
}

int ExtractingDialogs::question(InstallerRun& run, const QString& path) {
    if (!dialog_) return answer::No;
    run.extraction.currentName = path;
    run.extraction.dialogAnswer = answer::Waiting;
    run.extraction.dialogMode = 1;
    dialog_->ExtractDlgProc_Init();
    // WaitForMoreEvents sleeps until something happens instead of spinning. dialog_ is tested each
    // time because event handling may destroy the window, and then no reply would come.
    while (run.extraction.dialogAnswer == answer::Waiting && dialog_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.extraction.dialogMode = 0;
    // Back to the progress view, which does not call show(): a window that answer() has hidden
    // stays hidden.
    if (dialog_) dialog_->ExtractDlgProc_Init();
    const int reply = run.extraction.dialogAnswer;
    // Still Waiting means the window went away unanswered; No keeps the existing file.
    return reply == answer::Waiting ? answer::No : reply;
}

PasswordAnswer ExtractingDialogs::password(InstallerRun& run, const QString& name) {
    // Unlike progress and question, this does not return early without a progress window.
    run.extraction.currentName = name;
    PasswordDialog dialog(run, dialog_);
    return dialog.ask();
}

} // namespace installer
