#include "platform/HelpOpener.h"
#include "platform/ShellOpen.h"

#include <QFileInfo>

namespace platform {

namespace {
// A help page opens like any other file the user opens: through the shell-open service.
class ShellHelpOpener : public HelpOpener {
public:
    void open(const QString& pagePath) override {
        const QFileInfo page(pagePath);
        shellOpen().open(page.absolutePath(), page.fileName());
    }
};
} // namespace

template <>
HelpOpener& defaultService<HelpOpener>() {
    static ShellHelpOpener real;
    return real;
}

} // namespace platform
