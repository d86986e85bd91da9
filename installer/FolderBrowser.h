#pragma once
// The folder browser of the main dialog's "..." button: a folder tree with the instruction
// line, a status line, OK, Cancel and "&New...", which asks for a new folder's name
// ("DLGNEW"). Nothing is created here: the folder is made when Extract is pressed.

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace installer {

struct InstallerRun;

class FolderBrowser : public QDialog {
    Q_OBJECT
public:
    // Opens at `browsePath`.
    FolderBrowser(InstallerRun& run, QWidget* owner, const QString& browsePath);
    // The selected folder with a trailing "/", empty when none is selected.
    QString browsePath() const { return browsePath_; }
    bool newFolderWanted() const { return newFolderWanted_; }
    void selectPath(const QString& path);

    QLabel* instruction;
    QTreeView* tree;
    QLabel* status;
    QPushButton* OK;
    QPushButton* New; // 220
    QPushButton* Cancel;

private:
    void BrowseCallback_SelectionChanged();

    QFileSystemModel* model_;
    QString browsePath_;
    bool newFolderWanted_ = false;
};

class NewFolderDialog : public QDialog {
    Q_OBJECT
public:
    NewFolderDialog(InstallerRun& run, QWidget* owner, const QString& browsePath);
    // After OK: the typed name as a full path (a name holding the browse path, or starting
    // with "/") or appended to the browse path.
    QString browsePath() const { return browsePath_; }

    QLabel* currentFolder; // 3001
    QLineEdit* name;       // 3002
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void OK_Click();
    QString browsePath_;
};

// Runs the browser from the folder text `field`; true when the user chose a folder, which is
// then in `field` (ending in "/"). A cancelled browser or new-folder dialog keeps `field`.
bool BrowseFolder(InstallerRun& run, QWidget* dialog, QString& field);

} // namespace installer
