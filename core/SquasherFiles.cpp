/*
 * Reads the squasher's options and recipient list and writes the list back; the option lines are
 * gathered first and checked after the loop, so only the last value taken for a key is judged.
 */
#include "core/SquasherFiles.h"

#include "core/Module1.h"
#include "core/OptionFile.h"
#include "core/ScreeningFiles.h"

#include <cmath>

namespace core {

namespace {

constexpr double kDefaultMaximum = 80;
constexpr double kLargestMaximum = 32767;

} // namespace

SquasherOptions ReadSquasherOptions(const QString& path) {
    SquasherOptions options;
    // Kept as a number until the end: an index such as 1.5 matches neither layout and leaves
    // Original.
    double layout = 0;
    for (const QStringList& fields : ReadOptionFields(path)) {
        if (fields[0] == u"PTxtSquashChars")
            options.maxLength = ToNumber(fields[2]).orZero();
        else if (fields[0] == u"PSquashFormat" && fields[2] == u"True")
            layout = ToNumber(fields[1]).orZero();
        else if (fields[0] == u"PSquashApplyTo" && fields[1] == u"0" && fields[2] == u"True")
            options.squashAll = true;
    }
    const double rounded = std::nearbyint(options.maxLength); // halves to the even neighbour
    // Only the test uses the rounded value; maxLength keeps its fraction. 0.5 rounds to 0 and
    // gives 80, 0.6 rounds to 1 and stays 0.6, and 32767.5 rounds to 32768 and gives 80.
    if (rounded <= 0 || rounded > kLargestMaximum) options.maxLength = kDefaultMaximum;
    if (layout == 1)
        options.layout = SquashLayout::AllInSubject;
    else if (layout == 2)
        options.layout = SquashLayout::AllInBody;
    return options;
}

QStringList ReadSquashRecipientList(const QString& path) {
    QStringList out;
    for (const QString& line : ReadFileLines(path))
        if (!line.isEmpty()) out.append(line);
    return out;
}

bool WriteSquashRecipientList(const QString& path, const QStringList& entries) {
    return WriteScreeningList(path, entries); // the same one-entry-a-line list
}

} // namespace core
