// installer-pack: makes an installer package from a built installer and a folder.
#include "installer/builder/PackageBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

struct Option {
    const char* name;
    const char* help;
};

// main registers each row as an option that takes a value, but reads the values by literal names
// further down, so a renamed option has to change in both places.
constexpr Option kOptions[] = {
    {"image", "the built installer program"},
    {"folder", "the folder to pack"},
    {"out", "the package to write"},
    {"title", "window title (empty: the standard title)"},
    {"extract-to", "default extraction folder, may hold a folder variable"},
    {"command", "command run after extraction, \"file|parameters\""},
    {"question", "question asked before extraction"},
    {"style", "message-box style word of the question (number)"},
    {"about", "About text"},
    {"info", "info text"},
    {"flags-a", "FlagsA byte (number, 0x.. allowed)"},
    {"flags-b", "FlagsB byte (number, 0x.. allowed)"},
    {"comment", "zip archive comment"},
    {"texts", "file of the 66 texts, one per line (\\r\\n written as such)"},
};

// The option's number when it is one no greater than `largest` (0 when it is not given); a
// value that would be cut or read as 0 is refused rather than packed.
bool number(const QCommandLineParser& parser, const char* name, uint32_t largest, uint32_t& value) {
    const QString text = parser.value(QString::fromLatin1(name));
    bool ok = true;
    // Base 0 follows the C prefixes: "0x10" is 16 and "010" is 8. An omitted option skips the
    // conversion and leaves ok true.
    value = text.isEmpty() ? 0 : text.toUInt(&ok, 0);
    // For --flags-a, "300" converts well but exceeds 255 and is refused. value has been
    // overwritten by then, so a caller must not use it after false.
    if (ok && value <= largest) return true;
    std::fprintf(stderr, "installer-pack: --%s %s: not a number from 0 to %u\n", name,
                 qPrintable(text), largest);
    return false;
}

// An option that was not given yields an empty array, the same as one given with an empty value.
QByteArray text(const QCommandLineParser& parser, const char* name) {
    return parser.value(QString::fromLatin1(name)).toUtf8();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Makes an installer package.");
    parser.addHelpOption();
    for (const Option& option : kOptions)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.help),
                          QStringLiteral("value")});
    // Handles --help and unknown options itself by printing a message and ending the program, so
    // the code below sees only known options.
    parser.process(app);
    installer::PackageSpec spec;
    spec.imagePath = parser.value("image");
    spec.folder = parser.value("folder");
    spec.outputPath = parser.value("out");
    // Bad arguments end with status 2 and a failed build with status 1, so a calling script can
    // tell them apart.
    if (spec.imagePath.isEmpty() || spec.folder.isEmpty() || spec.outputPath.isEmpty()) {
        std::fprintf(stderr, "installer-pack: --image, --folder and --out are needed\n");
        return 2;
    }
    spec.options.title = text(parser, "title");
    spec.options.folder = text(parser, "extract-to");
    spec.options.command = text(parser, "command");
    spec.options.question = text(parser, "question");
    uint32_t style = 0, flagsA = 0, flagsB = 0;
    // The limits match the widths of the fields, so the casts below lose no bits. The checks stop
    // at the first bad number, and only that one is reported.
    if (!number(parser, "style", 0xffff, style) || !number(parser, "flags-a", 0xff, flagsA) ||
        !number(parser, "flags-b", 0xff, flagsB))
        return 2;
    spec.options.questionStyle = uint16_t(style);
    spec.options.about = text(parser, "about");
    spec.options.info = text(parser, "info");
    spec.options.flagsA = uint8_t(flagsA);
    spec.options.flagsB = uint8_t(flagsB);
    spec.zipComment = text(parser, "comment");
    // Without this option the spec keeps the default texts it was constructed with.
    if (parser.isSet("texts")) {
        QFile file(parser.value("texts"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "installer-pack: cannot read the texts\n");
            return 2;
        }
        // The defaults must go first, or the lines read would be appended behind them.
        spec.texts.clear();
        // A text cannot contain a real line break in this file, so the four characters \r\n
        // written in a line become a carriage return and a line feed here.
        for (const QByteArray& line : file.readAll().split('\n'))
            spec.texts.append(QString::fromUtf8(line).replace(QStringLiteral("\\r\\n"), "\r\n"));
        // A file of 66 lines that ends with a newline splits into 67 pieces, the last one empty,
        // and that piece is dropped. The size test protects a 66th text that is meant to be empty.
        while (spec.texts.size() > installer::kTextStringCount && spec.texts.back().isEmpty())
            spec.texts.removeLast();
    }
    const QString error = installer::buildPackage(spec);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "installer-pack: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
