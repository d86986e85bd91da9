#include "tests/support/XvfbServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QRegularExpression>

namespace testing_support {

bool XvfbServer::start(const QString& logFile, const QString& size) {
    log_ = logFile;
    // -displayfd: the server picks a free display and writes its number on stdout.
    // -noreset: by default the server resets whenever its last client leaves, and refuses the
    // clients that connect meanwhile; a tool that looks and leaves before the window manager
    // has connected would make the window manager's start fail now and then.
    if (!process_.start(
            "Xvfb",
            {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", size + "x24"},
            logFile))
        return false;
    waitFor([this] { return !display().isEmpty() || !process_.running(); });
    return !display().isEmpty();
}

QString XvfbServer::display() const {
    static const QRegularExpression number(QStringLiteral("^(\\d+)$"),
                                           QRegularExpression::MultilineOption);
    const auto match = number.match(QString::fromLocal8Bit(readBytes(log_)));
    return match.hasMatch() ? u':' + match.captured(1) : QString();
}

} // namespace testing_support
