/*
 * Builds a list of Qt platforms, puts it into the environment just long enough for QApplication to
 * read it, and reports whether a display opened. OpenApplication gets the list from
 * PlatformRequest; a scoped PlatformVariable then exports it and installs a message filter, and
 * undoes both when its block ends. The filter and the guard share previousHandler, so two guards
 * must not be alive at once: the filter would then forward to itself.
 */
#include "installer/PlatformChoice.h"

#include <QByteArrayList>

namespace installer {

namespace {

const char* const kPlatformVariable = "QT_QPA_PLATFORM";
const QByteArray kMinimal = QByteArrayLiteral("minimal");

// The platforms tried on the way to the one that opens warn that they could not; the run says
// in its own words what it does without a display.
QtMessageHandler previousHandler = nullptr;

void dropPlatformWarnings(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    // A fatal message passes even from these categories, because Qt ends the process after it and
    // its text is the only explanation.
    if (type != QtFatalMsg && context.category &&
        QByteArray(context.category).startsWith("qt.qpa."))
        return;
    if (previousHandler) previousHandler(type, context, message);
}

// Sets the variable for the time the application object is being made.
class PlatformVariable {
public:
    explicit PlatformVariable(const QByteArray& request)
        : wasSet_(qEnvironmentVariableIsSet(kPlatformVariable)), old_(qgetenv(kPlatformVariable)) {
        qputenv(kPlatformVariable, request);
        previousHandler = qInstallMessageHandler(dropPlatformWarnings);
    }
    ~PlatformVariable() {
        qInstallMessageHandler(previousHandler);
        // qgetenv gives an empty value for both an unset and an empty variable, so wasSet_ decides
        // between restoring and removing it.
        if (wasSet_)
            qputenv(kPlatformVariable, old_);
        else
            qunsetenv(kPlatformVariable);
    }

private:
    bool wasSet_;
    QByteArray old_;
};

} // namespace

QByteArray PlatformRequest(ScriptedRun scripted) {
    if (scripted == ScriptedRun::NoWindow) return kMinimal;
    QByteArrayList platforms;
    const QByteArray asked = qgetenv(kPlatformVariable);
    if (!asked.isEmpty()) {
        platforms.append(asked);
    } else {
        const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        const bool waylandSession = qgetenv("XDG_SESSION_TYPE") == "wayland";
        // Qt tries the entries from left to right: with both displays named, a Wayland session
        // gives "wayland;xcb;minimal", any other "xcb;wayland;minimal".
        if (wayland && waylandSession) platforms.append("wayland");
        if (x) platforms.append("xcb");
        if (wayland && !waylandSession) platforms.append("wayland");
    }
    platforms.append(kMinimal);
    return platforms.join(';');
}

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv, ScriptedRun scripted,
                                              bool& hasDisplay) {
    const QByteArray request = PlatformRequest(scripted);
    std::unique_ptr<QApplication> app;
    {
        PlatformVariable variable(request);
        app = std::make_unique<QApplication>(argc, argv);
    }
    hasDisplay = QGuiApplication::platformName() != QLatin1String(kMinimal);
    return app;
}

} // namespace installer
