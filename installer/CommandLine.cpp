/*
 * Turns the argument words into switch tokens and applies them to the run from left to right, so a
 * later switch overrides an earlier one. SplitCommandLine feeds both ScriptedRunOf, which needs no
 * package, and ParseCommandLine, which changes the run. ParseCommandLine has to come after the
 * option block is read: that step assigns the same options and would undo the switches, and the
 * messages here use the package's texts.
 */
#include "installer/CommandLine.h"

#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/PathUtils.h"
#include "installer/PrintableName.h"

#include <algorithm>

namespace installer {

namespace {

constexpr int kUsageSize = 2048;

bool startsSwitch(QChar c) {
    return c == u'/' || c == u'-' || c == u'\\';
}

bool takesValue(QChar letter) {
    const QChar l = letter.toLower();
    return l == u'd' || l == u'p' || l == u'#';
}

// A token that is a value switch and nothing more: its value is the next word.
bool isBareValueSwitch(const QString& token) {
    return token.size() == 2 && startsSwitch(token[0]) && takesValue(token[1]);
}

// The second "s" of /ss: no progress window either.
bool hidesProgress(const QString& token) {
    return token.size() > 2 && token[2] == u's';
}

// Only the first letter after the switch character decides, in either case, so "/silent" counts as
// "/s"; hidesProgress then wants a lower-case "s" right behind it.
bool isSilentSwitch(const QString& token) {
    return token.size() >= 2 && startsSwitch(token[0]) && token[1].toLower() == u's';
}

// Splits one word at each blank that is followed by a switch character.
QStringList splitWord(const QString& word) {
    QStringList pieces{QString()};
    for (int i = 0; i < word.size(); ++i) {
        // The blank itself is dropped: the single word "/a /s" gives "/a" and "/s". A word that
        // begins with such a blank gives an empty first piece.
        if (word[i] == u' ' && i + 1 < word.size() && startsSwitch(word[i + 1]))
            pieces.append(QString());
        else
            pieces.back() += word[i];
    }
    return pieces;
}

// The value of a switch token: from the third character, or the fourth after a blank or ":".
QString valueOf(const QString& token) {
    // Just one separator is removed, so "/dC:\x", "/d:C:\x" and "/d C:\x" all give "C:\x".
    if (token.size() > 2 && (token[2] == u' ' || token[2] == u':')) return token.mid(3);
    return token.mid(2);
}

// "/#": the parameters replace everything after the command's first "|", or are appended.
void setParameters(InstallerOptions& o, const QString& parameters) {
    // With the command "a.exe|-q" and the parameters "-v" the result is "a.exe|-v"; without a bar,
    // "a.exe" becomes the same.
    const int bar = int(o.command.indexOf(u'|'));
    o.command = (bar >= 0 ? o.command.left(bar) : o.command) + u'|' + parameters;
}

bool usage(InstallerRun& run) {
    run.boxes->show(run.owner, run.options.title, UsageText(run).split(u'\n'),
                    mb::Ok | mb::IconInformation);
    return false;
}

} // namespace

QStringList SplitCommandLine(const QStringList& arguments) {
    QStringList tokens;
    for (const QString& word : arguments) {
        // The word is taken before splitWord sees it, so a path starting with "/" is not read as a
        // switch. Even an empty word ends the wait, since the added blank makes the token three
        // characters long.
        if (!tokens.isEmpty() && isBareValueSwitch(tokens.back())) {
            tokens.back() += u' ' + word;
            continue;
        }
        const QStringList pieces = splitWord(word);
        for (int i = 0; i < pieces.size(); ++i) {
            // Only the first piece can continue the previous token, as the others begin with a
            // switch character. "/d C:\My" followed by "Files" becomes "/d C:\My Files". The empty
            // test must come before the first character is looked at.
            const bool continues =
                i == 0 && !tokens.isEmpty() && (pieces[0].isEmpty() || !startsSwitch(pieces[0][0]));
            if (continues)
                tokens.back() += u' ' + pieces[0];
            else
                tokens.append(pieces[i]);
        }
    }
    if (tokens.size() > kMaxTokens) tokens = tokens.mid(0, kMaxTokens);
    return tokens;
}

// The strongest switch wins in any order: after "/ss" a plain "/s" does not lower the result,
// because std::max keeps NoWindow.
ScriptedRun ScriptedRunOf(const QStringList& arguments) {
    ScriptedRun scripted = ScriptedRun::No;
    for (const QString& token : SplitCommandLine(arguments))
        if (isSilentSwitch(token))
            scripted = hidesProgress(token) ? ScriptedRun::NoWindow
                                            : std::max(scripted, ScriptedRun::Silent);
    return scripted;
}

QString UsageText(const InstallerRun& run) {
    // Each text stays on its line, however the package wrote it: a line break of its own would
    // add a switch the installer does not have.
    const auto t = [&run](int index) { return PrintableName(run.texts[index]); };
    QString program = FileNamePart(run.ownPath).toLower();
    // The name is cut at its first dot, so "Setup.v2.exe" shows as "setup"; with no dot, left(-1)
    // returns the whole name.
    program = PrintableName(program.left(program.indexOf(u'.')));
    // QString::arg fills the lowest-numbered markers first, so the nine-argument call takes %1 to
    // %9 and the second call gets %10 and %11.
    const QString text =
        QStringLiteral("%1\n\n%2:\n\n%3 [ /a ] [ /q | /o | /n ] [ /s ] [ /x ] [ /d dir ]\n\n"
                       "/a - %4\n/x - %5\n/s - %6\n\n%7\n\n/q - %8\n/o - %9\n/n - %10\n\n"
                       "/d dir - %11")
            .arg(t(63), t(52), program, t(53), t(54), t(55), t(56), t(57), t(58))
            .arg(t(59), t(60));
    return text.left(kUsageSize - 1);
}

bool ParseCommandLine(InstallerRun& run, const QStringList& arguments) {
    InstallerOptions& o = run.options;
    const QStringList tokens = SplitCommandLine(arguments);
    for (int i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        // A token that does not start with a switch character, or is that character alone, is
        // ignored without a message.
        if (token.size() < 2 || !startsSwitch(token[0])) continue;
        switch (token[1].toLower().unicode()) {
        case 'a':
            o.AutoExtract = true;
            break;
        case 's':
            o.AutoExtract = true;
            // The boxes that would wait for an answer are turned off. The overwrite mode can still
            // be changed by a later switch: "/s /n" stays silent but skips existing files, while
            // "/n /s" overwrites them.
            o.questionPresent = o.successBox = o.ShowZipComment = false;
            o.OverwriteMode = OverwriteAll;
            run.silent = true;
            if (hidesProgress(token)) o.progressWindow = false;
            break;
        case 'o':
            o.OverwriteMode = OverwriteAll;
            break;
        case 'q':
            o.OverwriteMode = OverwriteConfirm;
            break;
        case 'n':
            o.OverwriteMode = OverwriteSkip;
            break;
        case 'x':
            o.runCommand = o.RunCheckboxVisible = false;
            break;
        case 'd': {
            // A folder cut to fit would be one nobody named: refuse it.
            const QString folder = valueOf(token);
            if (folder.size() >= kTextSize) {
                run.boxes->show(
                    run.owner, o.title,
                    {run.texts[39],
                     PrintableName(folder) +
                         QStringLiteral(": it is longer than %1 characters").arg(kTextSize - 1)},
                    mb::Ok | mb::IconError);
                return false;
            }
            o.extractionFolder = folder;
            run.folderNamed = true;
            break;
        }
        case 'p':
            run.password = valueOf(token).left(kTextSize - 1);
            break;
        case '#':
            // Everything from here on belongs to the parameters, so the tokens are joined again
            // and parsing stops: "/# a" and "-b" give "a -b", and "-b" is not tried as a switch.
            setParameters(o, valueOf(tokens.mid(i).join(u' ')));
            return true;
        case '?':
        case 'h':
            return usage(run);
        default:
            break;
        }
    }
    return true;
}

} // namespace installer
