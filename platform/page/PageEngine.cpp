#include "platform/page/PageEngine.h"

#include "platform/StartedProgramEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlScheme>
#include <QtGlobal>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kNoSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char kEngineFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kXcbOpenGl[] = "QT_XCB_GL_INTEGRATION";
constexpr char kHelperPath[] = "QTWEBENGINEPROCESS_PATH";
constexpr char kResourcesPath[] = "QTWEBENGINE_RESOURCES_PATH";
constexpr char kHelperName[] = "QtWebEngineProcess";
constexpr char kResourcesName[] = "qtwebengine_resources.pak";

void addEngineFlag(const QByteArray& flag) {
    const QByteArray flags = qgetenv(kEngineFlags);
    if (flags.split(' ').contains(flag)) return;
    setOwnEnvironmentVariable(kEngineFlags, flags.isEmpty() ? flag : flags + ' ' + flag);
}

// Where the engine looks for its helper and its resources: only where the variable points when
// that is set, else Qt's own folders and then the program's.
QString missingHelper() {
    const QString set = qEnvironmentVariable(kHelperPath);
    const QString name = u'/' + QLatin1String(kHelperName);
    const QStringList paths =
        !set.isEmpty()
            ? QStringList{set}
            : QStringList{QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + name,
                          QCoreApplication::applicationDirPath() + name};
    for (const QString& path : paths) {
        const QFileInfo helper(path);
        if (helper.isFile() && helper.isExecutable()) return {};
    }
    return QStringLiteral("its helper program is not in %1").arg(paths.join(QStringLiteral(", ")));
}

QString missingResources() {
    const QString data = QLibraryInfo::path(QLibraryInfo::DataPath);
    const QString set = qEnvironmentVariable(kResourcesPath);
    const QStringList folders = !set.isEmpty()
                                    ? QStringList{set}
                                    : QStringList{data + QStringLiteral("/resources"), data,
                                                  QCoreApplication::applicationDirPath()};
    for (const QString& folder : folders)
        if (QFileInfo(folder + u'/' + QLatin1String(kResourcesName)).isReadable()) return {};
    return QStringLiteral("its resources (%1) are not in %2")
        .arg(QLatin1String(kResourcesName), folders.join(QStringLiteral(", ")));
}

QString cannotStartText() {
    QStringList faults;
    for (const QString& fault : {missingHelper(), missingResources()})
        if (!fault.isEmpty()) faults << fault;
    return faults.join(QStringLiteral("; "));
}

// Every request but those of the program's own scheme is refused before anything connects.
class RefuseOutside : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.requestUrl().scheme() != QLatin1String(kPageScheme)) info.block(true);
    }
};

void turnOff(QWebEngineSettings* settings) {
    using S = QWebEngineSettings;
    for (S::WebAttribute off :
         {S::JavascriptEnabled, S::JavascriptCanOpenWindows, S::JavascriptCanAccessClipboard,
          S::JavascriptCanPaste, S::LocalStorageEnabled, S::LocalContentCanAccessRemoteUrls,
          S::LocalContentCanAccessFileUrls, S::HyperlinkAuditingEnabled, S::ErrorPageEnabled,
          S::PluginsEnabled, S::PdfViewerEnabled, S::FullScreenSupportEnabled,
          S::ScreenCaptureEnabled, S::WebGLEnabled, S::Accelerated2dCanvasEnabled,
          S::AutoLoadIconsForPage, S::TouchIconsEnabled, S::DnsPrefetchEnabled,
          S::NavigateOnDropEnabled, S::AllowRunningInsecureContent,
          // A page that loads must not take the keyboard from the message list.
          S::FocusOnNavigationEnabled})
        settings->setAttribute(off, false);
    settings->setAttribute(S::AutoLoadImages, true);
}

// What the engine and the windowing system say at every start about the OpenGL the program told
// them not to use: the engine's dump of its graphics setup, that it found no graphics backend,
// and on X that no OpenGL context can be made. The program says once itself that it draws
// without OpenGL (pageEngineDrawingText). QT_LOGGING_RULES can bring the dump back.
QtMessageHandler handlerBefore = nullptr;

void dropUnaskedGraphicsNotices(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (message.trimmed() == QLatin1String("No suitable graphics backend found") ||
        (message.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL")) &&
         qgetenv(kXcbOpenGl) == "none"))
        return;
    handlerBefore(type, context, message);
}

void quietenGraphicsNotices() {
    if (handlerBefore) return;
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    handlerBefore = qInstallMessageHandler(dropUnaskedGraphicsNotices);
}

} // namespace

void preparePageEngine() {
    QWebEngineUrlScheme scheme(kPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    addEngineFlag("--disable-gpu");
    // Nothing of the program draws through OpenGL, yet the engine makes an OpenGL context at the
    // start of the application all the same; on X without an OpenGL integration no driver is
    // loaded for it, which would take time at each start and keep caches in the user's home.
    if (!qEnvironmentVariableIsSet(kXcbOpenGl)) setOwnEnvironmentVariable(kXcbOpenGl, "none");
    // Should anything still draw through Qt Quick's shaders, they are not kept in the home.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (::geteuid() == 0) setOwnEnvironmentVariable(kNoSandbox, "1");
    quietenGraphicsNotices();
}

QString pageEngineCannotStart() {
    static const QString why = cannotStartText();
    static const bool logged =
        why.isEmpty() ||
        (qWarning("Vantro: the page engine cannot start: %s", qPrintable(why)), true);
    (void)logged;
    return why;
}

QString pageEngineSandboxText() {
    if (!qEnvironmentVariableIsSet(kNoSandbox))
        return QStringLiteral("Vantro: the page engine runs with its sandbox on");
    if (::geteuid() == 0)
        return QStringLiteral("Vantro: the page engine runs with its sandbox off: the program "
                              "runs as root, where the sandbox cannot be used");
    return QStringLiteral("Vantro: the page engine runs with its sandbox off: %1 is set")
        .arg(QLatin1String(kNoSandbox));
}

QString pageEngineDrawingText() {
    const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software") &&
                          qgetenv(kEngineFlags).split(' ').contains("--disable-gpu");
    return software ? QStringLiteral("Vantro: the page engine draws without OpenGL")
                    : QStringLiteral("Vantro: the page engine draws through OpenGL");
}

QWebEngineProfile* newPageProfile(QObject* parent) {
    static const bool logged = (qInfo("%s", qPrintable(pageEngineSandboxText())),
                                qInfo("%s", qPrintable(pageEngineDrawingText())), true);
    (void)logged;
    auto* profile = new QWebEngineProfile(parent); // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    profile->setUrlRequestInterceptor(new RefuseOutside(profile));
    turnOff(profile->settings());
    return profile;
}

} // namespace platform
