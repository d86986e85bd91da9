#include "platform/HelpWindow.h"
#include "platform/ProgramTitle.h"
#include "platform/ScreenPlace.h"
#include "platform/ShellOpen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent), browser_(new QTextBrowser(this)), back_(new QPushButton(this)) {
    back_->setText(QStringLiteral("Back"));
    back_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    // Links are taken here: a page of the help is followed inside the window, anything else
    // (a web address, a mail address) goes to the desktop.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? programTitle() + QStringLiteral(" Help")
                                       : title + QStringLiteral(" - ") + programTitle());
    });
    resize(640, 520);
}

HelpWindow& HelpWindow::shared() {
    // No parent: the window that asked for help may close itself while the help is open.
    static QPointer<HelpWindow> window;
    if (!window) window = new HelpWindow;
    return *window;
}

void HelpWindow::showPage(const QString& pagePath) {
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(pagePath).absoluteFilePath()));
    // Asked for from a modal dialog, the help must be read while the dialog stays open.
    showOver(*this, nullptr);
}

QString HelpWindow::currentPage() const {
    return browser_->source().toLocalFile();
}

void HelpWindow::followLink(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (target.isLocalFile()) {
        browser_->setSource(target);
        return;
    }
    shellOpen().open({}, target.toString());
}

} // namespace platform

#include "moc_HelpWindow.cpp"
