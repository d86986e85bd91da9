#include "mainwindow/frmLog.h"

#include "core/OptionFile.h"
#include "core/ProfileFiles.h"
#include "mailboxes/MailboxFiles.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/TextViewer.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace mainwindow {

namespace {

// The profile's logs, by name: the order does not depend on the file system.
QStringList LogFiles(const QString& folder) {
    QStringList names;
    for (const QString& name : platform::fileSystem().fileNames(folder))
        if (name.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive)) names.append(name);
    names.sort();
    QStringList paths;
    for (const QString& name : names)
        paths.append(platform::childPath(folder, name));
    return paths;
}

// The entry selected after the one at `removed` left a list now `count` long: the one that took
// its place, the first when it was the last, none when the list is empty.
int SelectionAfterDelete(int removed, int count) {
    if (count == 0) return -1;
    return removed < count ? removed : 0;
}

// The width `list` needs to show its widest entry whole beside a vertical scroll bar, kept within
// the screen: the entries are full paths, and a path cut at its end hides the very file name.
int WidthForEntries(const QListWidget& list) {
    const int needs = list.sizeHintForColumn(0) + 2 * list.frameWidth() +
                      list.verticalScrollBar()->sizeHint().width();
    const QScreen* screen = list.screen();
    // Room for the dialog's frame and margins: a longer path scrolls sideways.
    const int most = screen ? screen->availableGeometry().width() - 100 : needs;
    return std::min(needs, most);
}

} // namespace

frmLog::frmLog(const QString& profileFolder, QWidget* owner)
    : QDialog(owner), profileFolder_(profileFolder) {
    setWindowTitle(QStringLiteral("  SMTP / POP 3 logs"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Frame1.setCaption(QStringLiteral("Log of Server Communications"));
    PLog[1].setCaption(QStringLiteral("Last session only"));
    PLog[0].setCaption(QStringLiteral("Daily"));
    PLog[1].setValue(true);
    Frame2.setCaption(QStringLiteral("View Logs"));
    Command4.setCaption(QStringLiteral("Delete"));
    Command4.setEnabled(false);
    Command3.setCaption(QStringLiteral("View"));
    Command3.setEnabled(false);
    Command1.setCaption(QStringLiteral("OK"));
    Arrange();

    connect(&Command1, &CommandButton::clicked, this, &frmLog::Command1_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmLog::Command3_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmLog::Command4_Click);
    connect(&Loglist, &ListBox::dblClick, this, &frmLog::Loglist_DblClick);
    // Each handler takes the key, so one press deletes one log however far it travels.
    const KeyDownHandler deleteKey = [this](int& KeyCode, int Shift) {
        Form_KeyDown(KeyCode, Shift);
    };
    onKeyDown(this, deleteKey);
    for (Control* control :
         std::initializer_list<Control*>{&Loglist, &Command3, &PLog[0], &PLog[1]})
        onKeyDown(*control, deleteKey);
}

void frmLog::Arrange() {
    auto* modes = new QHBoxLayout(Frame1.container());
    modes->addWidget(PLog[1].widget());
    modes->addWidget(PLog[0].widget());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command4.widget());
    buttons->addStretch();
    buttons->addWidget(Command3.widget());
    auto* logs = new QVBoxLayout(Frame2.container());
    logs->addWidget(Loglist.widget());
    logs->addLayout(buttons);
    auto* ok = new QHBoxLayout;
    ok->addStretch();
    ok->addWidget(Command1.widget());
    auto* window = new QVBoxLayout(this);
    window->addWidget(Frame1.widget());
    window->addWidget(Frame2.widget());
    window->addLayout(ok);
    window->setSizeConstraint(QLayout::SetFixedSize);
}

void frmLog::Initalise() {
    core::LoadFormSettings(core::LogOptionsFile(profileFolder_), Controls);
    RefreshLogList();
}

void frmLog::RefreshLogList() {
    for (const QString& path : LogFiles(profileFolder_))
        Loglist.addItem(path);
    auto* list = static_cast<QListWidget*>(Loglist.widget());
    list->setMinimumWidth(std::max(list->minimumWidth(), WidthForEntries(*list)));
    const bool any = Loglist.listCount() > 0;
    Command3.setEnabled(any);
    Command4.setEnabled(any);
}

void frmLog::Command1_Click() {
    const QString path = core::LogOptionsFile(profileFolder_);
    if (!core::SaveFormSettings(path, Controls)) {
        mailboxes::ReportUnsaved(path);
        return;
    }
    accept();
}

void frmLog::Command3_Click() {
    const QString path = Loglist.text();
    if (path.isEmpty() || !platform::fileSystem().fileExists(path)) return;
    platform::textViewer().view(path);
}

void frmLog::Loglist_DblClick() {
    Command3_Click();
}

void frmLog::Command4_Click() {
    const int position = Loglist.listIndex();
    if (position < 0) return;
    platform::FileSystem& fs = platform::fileSystem();
    const QString path = Loglist.text();
    // A log still held by a running transfer stays, and so does its entry.
    if (fs.fileExists(path) && !fs.remove(path)) return;
    Loglist.removeItem(position);
    Loglist.setListIndex(SelectionAfterDelete(position, Loglist.listCount()));
}

void frmLog::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != vbKeyDelete) return;
    KeyCode = 0;
    Command4_Click();
}

} // namespace mainwindow
