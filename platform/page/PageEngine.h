#pragma once
// The engine the message previews show pages in (Qt WebEngine): it lays pages out in renderer
// processes of its own, so no page can hold the window. It loads nothing but the program's own
// scheme, which each view serves itself (WebPageView.h), keeps nothing on disk, runs with the
// operating system's sandbox around its renderers, and draws without OpenGL.

#include <QString>

class QObject;
class QWebEngineProfile;

namespace platform {

// The program's own scheme: "vantro://<page>/<path>".
inline constexpr char kPageScheme[] = "vantro";

// Called once before the QApplication is made. Registers the scheme, and has the engine draw
// without OpenGL: Qt Quick's software renderer and no GPU in the engine (the flags already in
// QTWEBENGINE_CHROMIUM_FLAGS are kept), and on X no OpenGL at all unless QT_XCB_GL_INTEGRATION
// says otherwise. A window holding a page view is then flushed as plain raster, not through
// textures at every flush, and no OpenGL driver keeps caches in the user's home. As root the engine
// cannot use its sandbox and would not start: there, and only there, the sandbox is turned off.
// These settings are the program's own: the programs it starts do not get them
// (StartedProgramEnvironment.h). What the engine says at every start about the OpenGL it is told
// not to use stays off the terminal.
void preparePageEngine();

// Why the engine cannot start here, or an empty text when it can. The engine ends the whole
// program when its helper program or its resources are not where it looks for them
// (QTWEBENGINEPROCESS_PATH, QTWEBENGINE_RESOURCES_PATH, else Qt's own folders), so this is asked
// before anything starts it. The first call that finds a fault logs it.
QString pageEngineCannotStart();

// Whether the renderers run in the sandbox, and why; for the log.
QString pageEngineSandboxText();

// Whether the engine draws without OpenGL, as preparePageEngine() set it; for the log.
QString pageEngineDrawingText();

// A new profile for one view: off the record (no cache, cookies or storage on disk), no script,
// no plug-ins, no prefetch, every request refused but those of the program's own scheme. The
// first one made starts the engine and logs whether its sandbox is on and how it draws. Only
// made where pageEngineCannotStart() is empty.
QWebEngineProfile* newPageProfile(QObject* parent);

} // namespace platform
