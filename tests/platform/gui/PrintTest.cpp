// The real print service, answered by a test that waits for the print dialog.
#include "platform/page/PrintService.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Call this before print(): the modal dialog holds the test's thread until it is answered, and
// only its event loop lets the timer fire.
void whenPrintDialogOpens(std::function<void(QPrintDialog*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before the answer runs, so that events handled during the answer can't call it
        // twice. The timer is deleted later because this lambda, which it owns through the
        // connection, is still running.
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(5);
}

} // namespace

TEST(Print, ACancelledDialogPrintsNothing) {
    QTextDocument page;
    page.setHtml("<p>Message</p>");
    bool asked = false;
    whenPrintDialogOpens([&](QPrintDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    EXPECT_FALSE(defaultService<PrintService>().print(page, "id1.htm", true));
    // Tells a cancelled dialog from a print() that returned false without opening one.
    EXPECT_TRUE(asked);
}

TEST(Print, TheDocumentGoesToThePrinterChosenInTheDialog) {
    testing_support::TempFolder folder;
    const QString pdf = folder.file("printed.pdf");
    QTextDocument page;
    page.setHtml("<p>Message</p>");
    QString docName;
    whenPrintDialogOpens([&](QPrintDialog* dialog) {
        // Read while the dialog is open and compared once print() has returned.
        docName = dialog->printer()->docName();
        // No printer is installed here: choose the dialog's own print-to-file entry.
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* fileName = dialog->findChild<QLineEdit*>("filename");
        if (!printers || !fileName) {
            ADD_FAILURE() << "the print dialog has no print-to-file entry";
            // Without this the dialog would stay open and print() would not return.
            dialog->reject();
            return;
        }
        // Print-to-file is taken to be the last entry: of three, index 2.
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(pdf);
        dialog->accept();
    });
    EXPECT_TRUE(defaultService<PrintService>().print(page, "id1.htm", true));
    EXPECT_EQ(docName, "id1.htm");
    EXPECT_TRUE(testing_support::readBytes(pdf).startsWith("%PDF"));
}
