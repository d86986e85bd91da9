/*
 * Lets the user pick a folder in a modal tree dialog and, on request, name a new one in a second
 * dialog. BrowseFolder drives both: it runs FolderBrowser, reads its path and its new-folder flag
 * after it is accepted, and hands the path to NewFolderDialog when the flag is set. In the
 * browser, a change of selection sets the stored path and the state of the buttons together, so an
 * accepted browser holds a folder. The caller's text is written last, after the dialogs have been
 * accepted.
 */
#include "installer/FolderBrowser.h"

#include "installer/InstallerRun.h"
#include "installer/PathUtils.h"
#include "installer/PrintableName.h"
#include "installer/WindowUtils.h"

#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace installer {

namespace {

// An empty path would come out as "/", the root, so callers must rule out an empty one first.
QString withSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

// The last character is kept, so "/" stays the root while "/a//" becomes "/a".
QString withoutSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

FolderBrowser::FolderBrowser(InstallerRun& run, QWidget* owner, const QString& browsePath)
    : QDialog(owner), instruction(new QLabel(run.texts[23], this)), tree(new QTreeView(this)),
      status(new QLabel(this)), OK(new QPushButton(run.texts[9], this)),
      New(new QPushButton(run.texts[12], this)), Cancel(new QPushButton(run.texts[6], this)),
      model_(new QFileSystemModel(this)) {
    setWindowTitle(CaptionText(run.options.title));
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    tree->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(New);
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addWidget(status);
    layout->addWidget(tree);
    layout->addLayout(buttons);
    OK->setEnabled(false);
    New->setEnabled(false);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // New closes the browser with the same Accepted result as OK; only the flag tells BrowseFolder
    // to ask for a name next.
    connect(New, &QPushButton::clicked, this, [this] {
        newFolderWanted_ = true;
        accept();
    });
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderBrowser::BrowseCallback_SelectionChanged);
    // The model reads folders in the background: the chosen one can only be scrolled to once
    // the folders above it are read.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (tree->currentIndex().isValid())
            tree->scrollTo(tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    resize(420, 420);
    selectPath(browsePath);
    CenterOnDesktop(this);
}

// With only "/home/a" existing, "/home/a/new/x" is cut to "/home/a/new" and then to "/home/a",
// which is selected. A relative path is first resolved against the current directory.
void FolderBrowser::selectPath(const QString& path) {
    // A folder not made yet opens the tree at its nearest existing parent.
    QString existing =
        path.isEmpty() ? QString() : QFileInfo(withoutSlash(path)).absoluteFilePath();
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).path();
        // The root is its own parent, so without this test the loop would not end when even the
        // root fails the folder check.
        existing = parent == existing ? QString() : parent;
    }
    const QModelIndex index = model_->index(existing);
    if (index.isValid()) {
        tree->setCurrentIndex(index);
        tree->scrollTo(index);
    }
    // currentChanged is not emitted when no index was found or the index was already current, so
    // the path, buttons and status line are set here as well.
    BrowseCallback_SelectionChanged();
}

void FolderBrowser::BrowseCallback_SelectionChanged() {
    const QModelIndex index = tree->currentIndex();
    const QString path = index.isValid() ? model_->filePath(index) : QString();
    // The disk is asked again because the model can still list a folder that has since been
    // removed; the stored path is then emptied and both buttons are disabled.
    const bool folder = !path.isEmpty() && QFileInfo(path).isDir();
    browsePath_ = folder ? withSlash(path) : QString();
    OK->setEnabled(folder);
    New->setEnabled(folder);
    // CompactPath gets a copy, so the stored path keeps its full text.
    QString shown = path;
    CompactPath(shown);
    status->setText(shown);
}

NewFolderDialog::NewFolderDialog(InstallerRun& run, QWidget* owner, const QString& browsePath)
    : QDialog(owner), currentFolder(new QLabel(browsePath, this)), name(new QLineEdit(this)),
      OK(new QPushButton(run.texts[9], this)), Cancel(new QPushButton(run.texts[6], this)),
      browsePath_(browsePath) {
    setObjectName(QStringLiteral("DLGNEW"));
    setWindowTitle(run.texts[15]);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(run.texts[16], this), 0, 0);
    layout->addWidget(currentFolder, 0, 1, 1, 2);
    // With its field as buddy the "&" of the label is a shortcut, not a character.
    auto* nameLabel = new QLabel(run.texts[17], this);
    nameLabel->setBuddy(name);
    layout->addWidget(nameLabel, 1, 0);
    layout->addWidget(name, 1, 1, 1, 2);
    layout->addWidget(OK, 2, 1);
    layout->addWidget(Cancel, 2, 2);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &NewFolderDialog::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterOnDesktop(this);
}

// In "/home/a/", the name "docs" gives "/home/a/docs", while "/srv/x" is taken as it stands. The
// cut to 255 characters applies to the typed text, before it is joined.
void NewFolderDialog::OK_Click() {
    const QString base = withSlash(browsePath_);
    const QString typed = name->text().left(255);
    const bool fullPath = typed.startsWith(u'/') || StrIStr(typed, base) >= 0;
    browsePath_ = fullPath ? typed : base + typed;
    accept();
}

bool BrowseFolder(InstallerRun& run, QWidget* dialog, QString& field) {
    FolderBrowser browser(run, dialog, field.left(255));
    if (browser.exec() != QDialog::Accepted) return false;
    QString browsePath = browser.browsePath();
    if (browser.newFolderWanted()) {
        // The browser has closed by now, so the main dialog is the owner here too.
        NewFolderDialog named(run, dialog, browsePath);
        if (named.exec() != QDialog::Accepted) return false;
        browsePath = named.browsePath();
    }
    // The folder as named, whether it exists or is still to be made: an existing folder typed
    // as a new one is taken itself, not the folder it was typed in.
    field = withSlash(browsePath);
    return true;
}

} // namespace installer
