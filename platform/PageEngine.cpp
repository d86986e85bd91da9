#include "platform/PageEngine.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlScheme>
#include <QtGlobal>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kNoSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";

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

} // namespace

void preparePageEngine() {
    QWebEngineUrlScheme scheme(kPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    // The engine draws through Qt Quick, which would keep its compiled shaders in the user's
    // home; they are made again at each start.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (::geteuid() == 0) qputenv(kNoSandbox, "1");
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

QWebEngineProfile* newPageProfile(QObject* parent) {
    static const bool logged = (qInfo("%s", qPrintable(pageEngineSandboxText())), true);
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
