#pragma once
// The installer's command-line switches: /a /s /ss /o /q /n /x /d /p /# and /? or /h.

#include <QString>
#include <QStringList>

namespace installer {

struct InstallerRun;

constexpr int kMaxTokens = 50;

// Splits the arguments into switch tokens: a word starting with "/", "-" or "\" starts a
// token and any other word continues it after a blank (so "/d C:\My Files" stays one token),
// and a blank followed by one of these characters inside a word also starts one. A bare
// switch that takes a value (/d, /p, /#) takes the next word whole, so "/d /tmp/x" names the
// folder /tmp/x. At most kMaxTokens tokens are kept.
QStringList SplitCommandLine(const QStringList& arguments);

enum class ScriptedRun { No, Silent, NoWindow };
// Whether the switches make a scripted run (/s), and one that shows no window at all (/ss),
// known before the package is read: such a run's messages go to standard error from the
// start, and one with no window needs no display.
ScriptedRun ScriptedRunOf(const QStringList& arguments);

// Applies the switches to run.options and run.password. False when the run must end: after
// the usage box, or after a /d folder longer than 255 characters (TextString 39).
bool ParseCommandLine(InstallerRun& run, const QStringList& arguments);

// The usage box's text for the installer file `ownPath`: the package's texts and the program's
// name each stay on their line, escaped as a name is.
QString UsageText(const InstallerRun& run);

} // namespace installer
