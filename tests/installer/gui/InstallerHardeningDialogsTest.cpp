// What the installer's windows show: shortcut marks instead of literal "&", the password
// prompt inside its dialog, and the folder browser opened where the folder is or will be.
#include "installer/FolderBrowser.h"
#include "installer/MainDialog.h"
#include "installer/PasswordDialog.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/support/QtPrint.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;

TEST(InstallerHardeningDialogs, LabelsMarkShortcutsAndThePromptIsInTheDialog) {
    ExtractionRun x;
    MainDialogServices services{&x.dialogs, &x.output, nullptr, nullptr};
    MainDialog dialog(x.run, services);
    dialog.SetMainCaptions();
    // A label with a buddy draws "&x" as an underlined x.
    for (QLabel* label : {dialog.label100, dialog.label104}) {
        EXPECT_TRUE(label->text().contains(u'&')) << label->text().toStdString();
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }

    x.run.extraction.currentName = "docs/secret.txt";
    PasswordDialog password(x.run, nullptr);
    QStringList shown;
    for (const QLabel* label : password.findChildren<QLabel*>())
        shown.append(label->text());
    EXPECT_TRUE(shown.contains("Please enter the password for docs/secret.txt"))
        << shown.join('|').toStdString();
}

TEST(InstallerHardeningDialogs, BrowserOpensAtTheNearestExistingFolder) {
    ExtractionRun x;
    const QString existing = x.temp.file("a/b");
    QDir().mkpath(existing);
    struct Case {
        QString asked;
        QString selected;
    } cases[] = {
        {existing, existing},
        {existing + "/not/made/yet/", existing},
        {x.temp.file("a/file-not-folder"), x.temp.file("a")},
    };
    for (const Case& c : cases) {
        FolderBrowser browser(x.run, nullptr, c.asked);
        auto* model = static_cast<QFileSystemModel*>(browser.tree->model());
        EXPECT_EQ(model->filePath(browser.tree->currentIndex()), c.selected)
            << c.asked.toStdString();
        EXPECT_EQ(browser.browsePath(), c.selected + "/") << c.asked.toStdString();
    }
}
