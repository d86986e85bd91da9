// The per-mailbox menus as the user sees them open ("Send / Recieve" and View > Accounts) while
// the mailbox list shrinks from several to fewer, to none and back: every entry shown is a
// mailbox of the list, in list order, and nothing is left of the ones that went.
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAction>
#include <QMenu>

using testing_support::MainWindowFixture;

namespace {

class MailboxMenus : public MainWindowFixture {
protected:
    MailboxMenus() {
        w.lProfile.setCaption(QStringLiteral("Default"));
        w.Initalise();
    }

    void list(const QStringList& names) {
        QByteArray rows;
        for (const QString& name : names)
            rows += "on," + name.toUtf8() + "\r\n";
        program.write("profiles/Default/Default.prl", rows);
        w.Initalise2();
    }

    // The entries a user sees in `menu`: separators as "-", checked entries with a "*".
    static QStringList shown(const QMenu* menu) {
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            if (!action->isVisible()) continue;
            if (action->isSeparator())
                entries << QStringLiteral("-");
            else
                entries << action->text() + (action->isChecked() ? QStringLiteral("*") : "");
        }
        return entries;
    }
    QStringList collectMenu() const { return shown(w.mnuFileCollectMail.menu()); }
    QStringList accountsMenu() const {
        return w.mnuViewAccounts.visible() ? shown(w.mnuViewAccounts.menu()) : QStringList();
    }
    bool viewHasAccounts() const { return w.mnuViewAccounts.action()->isVisible(); }

    static QStringList ticked(const QStringList& names) {
        QStringList out;
        for (const QString& name : names)
            out << name + "*";
        return out;
    }
};

} // namespace

TEST_F(MailboxMenus, ShrinkingListsLeaveNoStaleEntry) {
    const QStringList five{"a@x", "b@x", "c@x", "d@x", "e@x"};
    const QList<QStringList> steps{five, {"d@x", "a@x"}, {}, {"new@x"}, {}};
    for (const QStringList& names : steps) {
        SCOPED_TRACE(names.join(u' ').toStdString());
        list(names);
        const QStringList all{"&All"};
        EXPECT_EQ(collectMenu(), names.isEmpty() ? all : all + QStringList{"-"} + names);
        EXPECT_EQ(accountsMenu(), names.isEmpty() ? QStringList() : ticked(names));
        EXPECT_EQ(viewHasAccounts(), !names.isEmpty());
    }
}

TEST_F(MailboxMenus, DeletingMailboxesOneByOneEmptiesTheMenus) {
    list({"a@x", "b@x", "c@x"});
    const QList<QStringList> left{{"a@x", "c@x"}, {"c@x"}, {}};
    const int rows[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        w.Mailboxes.setSelectedItem(w.Mailboxes.item(rows[i]));
        dialogs.messageAnswers = {platform::vbYes};
        w.Command6_Click();
        SCOPED_TRACE(left[i].join(u' ').toStdString());
        const QStringList all{"&All"};
        EXPECT_EQ(collectMenu(), left[i].isEmpty() ? all : all + QStringList{"-"} + left[i]);
        EXPECT_EQ(accountsMenu(), left[i].isEmpty() ? QStringList() : ticked(left[i]));
    }
    EXPECT_FALSE(viewHasAccounts());
}
