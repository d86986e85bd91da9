/*
 * Turns a desktop entry's text into an argument list in two stages. ReadDesktopEntry undoes the
 * string escapes of the values; ExecArguments then splits the Exec value into words and puts the
 * file in. The stages must keep this order: a doubled backslash in the entry becomes a single one
 * first, which the splitting then reads as a quoting escape. The file goes in as one list element,
 * so blanks in its name need no quoting.
 */
#include "installer/DesktopEntry.h"

#include <QFile>
#include <optional>

namespace installer {

namespace {

// The escapes of a desktop entry's string values: \s \n \t \r \\.
QString unescapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            // An unknown escape keeps its backslash, so \" reaches splitExec intact.
            out += u'\\';
            out += next;
        }
    }
    return out;
}

struct Word {
    QString text;
    bool quoted = false;
};

// Splits at unquoted blanks; inside double quotes a backslash escapes the next character.
std::optional<QList<Word>> splitExec(const QString& exec) {
    QList<Word> words;
    Word word;
    // `any` means that a word has begun, not that it has text: "" counts as a word, while a run of
    // blanks adds none.
    bool quoted = false, any = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < exec.size())
                word.text += exec[++i];
            else
                word.text += c;
        } else if (c == u'"') {
            // The mark holds for the whole word even when the quotes cover a part: a"b c"d becomes
            // the one word ab cd, marked quoted.
            quoted = any = word.quoted = true;
        } else if (c == u' ' || c == u'\t') {
            if (any) words.append(word);
            word = Word();
            any = false;
        } else {
            word.text += c;
            any = true;
        }
    }
    if (quoted) return std::nullopt;
    if (any) words.append(word);
    return words;
}

bool isFileCode(const QString& word) {
    static const QStringList codes = {"%f", "%F", "%u", "%U"};
    return codes.contains(word);
}

// A word's field codes other than the file: %% gives %, the rest go.
QString withoutFieldCodes(const QString& word) {
    QString out;
    for (int i = 0; i < word.size(); ++i) {
        // The ++i below consumes the character after the percent sign whatever it is: 50%%x%i
        // gives 50%x. A lone % at the end is dropped.
        if (word[i] != u'%') {
            out += word[i];
        } else if (i + 1 < word.size() && word[++i] == u'%') {
            out += u'%';
        }
    }
    return out;
}

} // namespace

bool ReadDesktopEntry(const QString& path, DesktopEntry& entry) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool inGroup = false;
    // Cleared only once the file is open, so a failed open leaves the caller's entry as it was.
    entry = DesktopEntry();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header ends the group, so the Exec of a later group is not taken.
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const int equals = int(line.indexOf(u'='));
        if (!inGroup || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        // Trimmed before unescaping, so a leading or trailing \s survives as a blank.
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == QStringLiteral("Exec") && entry.exec.isEmpty()) entry.exec = value;
        if (key == QStringLiteral("Name") && entry.name.isEmpty()) entry.name = value;
    }
    return !entry.exec.isEmpty();
}

QStringList ExecArguments(const QString& exec, const QString& file) {
    const std::optional<QList<Word>> words = splitExec(exec);
    if (!words) return {};
    QStringList arguments;
    bool fileGiven = false;
    for (const Word& word : *words) {
        if (!word.quoted && isFileCode(word.text)) {
            // A list code takes the one file too, but only once.
            if (!fileGiven) arguments.append(file);
            fileGiven = true;
            continue;
        }
        const QString text = word.quoted ? word.text : withoutFieldCodes(word.text);
        // An unquoted word that held just a dropped code, such as %i, vanishes; a quoted empty one
        // stays as an empty argument.
        if (!text.isEmpty() || word.quoted) arguments.append(text);
    }
    if (arguments.isEmpty() || arguments.front().isEmpty()) return {};
    if (!fileGiven) arguments.append(file);
    return arguments;
}

} // namespace installer
