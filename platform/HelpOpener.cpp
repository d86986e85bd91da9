#include "platform/HelpOpener.h"
#include "platform/HelpWindow.h"

#include <QApplication>

namespace platform {

namespace {
class WindowHelpOpener : public HelpOpener {
public:
    void open(const QString& pagePath) override {
        // A program with no windows (a command-line tool of the project) has no help to show.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        HelpWindow::shared().showPage(pagePath);
    }
};
} // namespace

template <>
HelpOpener& defaultService<HelpOpener>() {
    static WindowHelpOpener real;
    return real;
}

} // namespace platform
