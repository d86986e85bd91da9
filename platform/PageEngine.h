#pragma once
// The engine the message previews show pages in (Qt WebEngine): it lays pages out in renderer
// processes of its own, so no page can hold the window. It loads nothing but the program's own
// scheme, which each view serves itself (WebPageView.h), keeps nothing on disk, and runs with the
// operating system's sandbox around its renderers.

#include <QString>

class QObject;
class QWebEngineProfile;

namespace platform {

// The program's own scheme: "vantro://<page>/<path>".
inline constexpr char kPageScheme[] = "vantro";

// Called once before the QApplication is made. Registers the scheme, and keeps Qt's shader cache
// out of the user's home. As root the engine cannot use its sandbox and would not start: there,
// and only there, the sandbox is turned off.
void preparePageEngine();

// Whether the renderers run in the sandbox, and why; for the log.
QString pageEngineSandboxText();

// A new profile for one view: off the record (no cache, cookies or storage on disk), no script,
// no plug-ins, no prefetch, every request refused but those of the program's own scheme. The
// first one made starts the engine and logs whether its sandbox is on.
QWebEngineProfile* newPageProfile(QObject* parent);

} // namespace platform
