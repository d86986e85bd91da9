#pragma once
// "MAINDIALOG": the installer's one main window. It lists the archive, asks the package's
// question, extracts on Extract (or by itself), then writes the log, runs the command, or
// rolls back after a cancel.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace installer {

struct InstallerRun;
class ExtractionDialogs;
class FileListModel;
class OutputFiles;
class ProgramStarter;
class Zel_URLText;

// The desktop's program for zip archives.
class Archiver {
public:
    virtual ~Archiver() = default;
    // True with its desktop entry's Exec line and its name (cut to 19 characters) when there
    // is one.
    virtual bool FindArchiver(QString& exec, QString& name) = 0;
};

// The XDG default application for application/zip.
class XdgArchiver : public Archiver {
public:
    bool FindArchiver(QString& exec, QString& name) override;
};

struct MainDialogServices {
    ExtractionDialogs* dialogs = nullptr;
    OutputFiles* output = nullptr;
    ProgramStarter* starter = nullptr;
    Archiver* archiver = nullptr;
};

class MainDialog : public QDialog {
    Q_OBJECT
public:
    MainDialog(InstallerRun& run, MainDialogServices& services);
    ~MainDialog() override;
    // Opens the dialog (listing, question, automatic extraction) and runs it; its result.
    int run();

    void InitMainDialog();
    void SetMainCaptions();
    void Extract_Click();
    void ShowAbout();
    void Help_Click();
    void OpenWith_Click();
    void Browse_Click();
    void ShowLegalPage();

    QLabel* icon106;
    QLabel* label100;
    QLineEdit* field101;
    QPushButton* browse775;
    QLabel* label104;
    QTextEdit* info303;
    QListView* list302;
    QListView* list301;
    QGroupBox* group509;
    QRadioButton* confirm503;
    QRadioButton* skip502;
    QRadioButton* overwrite501;
    QCheckBox* run1007;
    Zel_URLText* link105;
    Zel_URLText* link107;
    QPushButton* extract1;
    QPushButton* cancel2;
    QPushButton* about103;
    QPushButton* help9;
    QPushButton* openWith10;
    FileListModel* plain;
    FileListModel* selectable;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void finish(int result);
    void showFailureView();
    void syncSelection();
    void closeGaps();
    void showRunText();
    bool willRunCommand() const;

    InstallerRun& run_;
    MainDialogServices& services_;
    QString archiverExec_;
    bool finished_ = false;
    int result_ = 0;
};

// Runs the main dialog of the run with the real extraction dialogs, output and starter.
int RunMainDialog(InstallerRun& run);
// The same with the given services.
int RunMainDialog(InstallerRun& run, MainDialogServices& services);

} // namespace installer
