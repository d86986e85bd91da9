#pragma once
// The program's help window: the help pages are the program's own HTML files, shown here so
// help works on every desktop, with or without a program for HTML pages. Links between the
// pages are followed inside the window; Back returns to the page before.

#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace platform {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The one window every help page is shown in, made on first use and reused after; it is
    // hidden, not deleted, when the user closes it.
    static HelpWindow& shared();

    // Shows the page (an HTML file) and brings the window up in front, over the modal dialog
    // open now, if any, and usable while it is open. A page that cannot be read leaves the
    // window empty.
    void showPage(const QString& pagePath);
    // The file of the page shown; empty before the first.
    QString currentPage() const;

    QTextBrowser* browser() const { return browser_; }
    QPushButton* backButton() const { return back_; }

private:
    void followLink(const QUrl& link);

    QTextBrowser* browser_;
    QPushButton* back_;
};

} // namespace platform
