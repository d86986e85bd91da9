/*
 * Turns an extraction's result code into lines of text and shows them in an error box.
 * ShowExtractionResult takes the lines from ExtractionResultText, where an empty list means that
 * no box appears. Recorded problems go before the text chosen by code.
 */
#include "installer/ResultMessages.h"

#include "installer/Extraction.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"

namespace installer {

namespace {

constexpr int kShownProblems = 20;

// One line per member that was not written, saying why; a long list is cut.
QStringList problemLines(const QStringList& problems) {
    // With 25 problems this gives 20 lines and "... and 5 more"; with exactly 20 nothing is added.
    QStringList lines = problems.mid(0, kShownProblems);
    if (problems.size() > kShownProblems)
        lines.append(QStringLiteral("... and %1 more").arg(problems.size() - kShownProblems));
    return lines;
}

} // namespace

QStringList ExtractionResultText(const InstallerRun& run, int code) {
    const TextStrings& t = run.texts;
    const QStringList& problems = run.extraction.problems;
    // The members' own reasons say more than the general text, in every kind of run.
    if (!problems.isEmpty() && code != result::Ok && code != result::Cancelled &&
        code != result::FolderRefused)
        return problemLines(problems) << t[41];
    const auto joined = [&](int first) { return QStringList{t[first], t[41]}; };
    switch (code) {
    case result::Ok:
    case result::Cancelled:
    case result::FolderRefused:
        return {};
    case result::Warning:
        return run.options.AutoExtract ? QStringList() : QStringList{t[41]};
    case 2:
    case 3:
    case 9:
    case 51:
        return joined(37);
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // The empty string puts a blank line between the two texts.
        return {t[30], QString(), t[41]};
    case 10:
        return joined(43);
    case 50:
        return joined(39);
    case 82:
        return joined(51);
    case 220:
        return joined(40);
    default:
        return {t[41]};
    }
}

bool ShowExtractionResult(InstallerRun& run, int code, QWidget* owner) {
    const QStringList text = ExtractionResultText(run, code);
    if (!text.isEmpty()) run.boxes->show(owner, run.options.title, text, mb::Ok | mb::IconError);
    // Depends on the code alone: a warning returns false even when no box was shown.
    return code == result::Ok;
}

} // namespace installer
