/*
 * Reads and changes the character formats of a QTextCursor's selection, keeping no state of its
 * own between calls. Readers take the list from selectedCharFormats() and reduce it to a count or
 * a set of values; setters pass a small function to editCharFormats(), which runs it on a copy of
 * each piece's format and writes the result back. Font sizes meet in pointsOf() for reading and
 * setPoints() for writing, because a format can give its size in three ways.
 */
#include "platform/editor/HtmlCharFormats.h"
#include "platform/editor/HtmlEditor.h"

#include <QColor>
#include <QFont>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <array>
#include <cmath>

namespace platform::editing {

namespace {

// The sizes a browser gives HTML sizes 1-7.
constexpr std::array<double, 7> kSizePoints = {7.5, 10, 12, 13.5, 18, 24, 36};

struct Range {
    int from;
    int to;
    QTextCharFormat format;
};

// The pieces of the selected text that share one format.
QList<Range> selectedRanges(const QTextCursor& cursor) {
    QList<Range> ranges;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = cursor.document()->findBlock(start);
         block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            // A fragment may stick out of the selection on either side. For a selection from 5 to
            // 12, a fragment of 4 characters at 3 gives 5 to 7, and one that starts at 12 gives an
            // empty range, which is dropped.
            const int from = qMax(start, piece.position());
            const int to = qMin(end, piece.position() + piece.length());
            if (from < to) ranges.append({from, to, piece.charFormat()});
        }
    }
    return ranges;
}

bool has(const QTextCharFormat& format, Toggle which) {
    switch (which) {
    case Toggle::Bold:
        // Demi-bold counts as bold here, medium does not.
        return format.fontWeight() > QFont::Medium;
    case Toggle::Italic:
        return format.fontItalic();
    case Toggle::Underline:
        return format.fontUnderline();
    }
    return false;
}

void set(QTextCharFormat& format, Toggle which, bool on) {
    switch (which) {
    case Toggle::Bold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case Toggle::Italic:
        format.setFontItalic(on);
        break;
    case Toggle::Underline:
        format.setFontUnderline(on);
        break;
    }
}

QString familyOf(const QTextCharFormat& format, const QTextDocument& document) {
    // value(0) of an empty list is an empty string, so a format that names no family reads as the
    // document's default font.
    const QString family = format.fontFamilies().toStringList().value(0);
    return family.isEmpty() ? document.defaultFont().family() : family;
}

double pointsOf(const QTextCharFormat& format, const QTextDocument& document) {
    // The adjustment is relative to HTML size 3, so +1 is size 4, 13.5 points. It is looked at
    // first, which is why setPoints() has to clear it: left in place, it would hide the new size.
    if (format.hasProperty(QTextFormat::FontSizeAdjustment))
        return htmlSizePoints(3 + format.intProperty(QTextFormat::FontSizeAdjustment));
    if (format.fontPointSize() > 0) return format.fontPointSize();
    // At 96 pixels to the inch a pixel is 0.75 point: 16 pixels are 12 points.
    if (format.hasProperty(QTextFormat::FontPixelSize))
        return format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    return document.defaultFont().pointSizeF();
}

QSet<QString> familiesOf(const QTextCursor& cursor) {
    QSet<QString> families;
    for (const QTextCharFormat& format : selectedCharFormats(cursor))
        families.insert(familyOf(format, *cursor.document()));
    return families;
}

QSet<int> sizesOf(const QTextCursor& cursor) {
    QSet<int> sizes;
    for (const QTextCharFormat& format : selectedCharFormats(cursor))
        sizes.insert(htmlSizeOf(pointsOf(format, *cursor.document())));
    return sizes;
}

// A point size replaces every other way of giving one, so that the HTML written says it.
void setPoints(QTextCharFormat& format, double points) {
    format.clearProperty(QTextFormat::FontSizeAdjustment);
    format.clearProperty(QTextFormat::FontPixelSize);
    format.setFontPointSize(points);
}

} // namespace

QList<QTextCharFormat> selectedCharFormats(const QTextCursor& cursor) {
    QList<QTextCharFormat> formats;
    if (cursor.hasSelection()) {
        for (const Range& range : selectedRanges(cursor))
            formats.append(range.format);
    }
    // The list is never empty, which fontChoiceAt() relies on for front() and fontNameOf() for its
    // one-or-mixed test.
    if (formats.isEmpty()) formats.append(cursor.charFormat());
    return formats;
}

void editCharFormats(QTextCursor& cursor, const std::function<void(QTextCharFormat&)>& edit) {
    // All ranges are collected before the first change, since setting a format can split or merge
    // the fragments being walked. Formats do not move text, so the positions stay right
    // throughout.
    const QList<Range> ranges = cursor.hasSelection() ? selectedRanges(cursor) : QList<Range>();
    if (ranges.isEmpty()) {
        QTextCharFormat format = cursor.charFormat();
        edit(format);
        cursor.setCharFormat(format);
        return;
    }
    QTextCursor piece(cursor.document());
    for (Range range : ranges) {
        const QTextCharFormat before = range.format;
        edit(range.format);
        if (range.format == before) continue;
        piece.setPosition(range.from);
        piece.setPosition(range.to, QTextCursor::KeepAnchor);
        piece.setCharFormat(range.format);
    }
}

double htmlSizePoints(int htmlSize) {
    return kSizePoints[qBound(1, htmlSize, 7) - 1];
}

int htmlSizeOf(double pointSize) {
    int best = 1;
    for (int size = 2; size <= 7; ++size) {
        // The strict comparison keeps the smaller size on a tie: 11 points is 1 away from both 10
        // and 12 and counts as size 2.
        if (std::abs(kSizePoints[size - 1] - pointSize) <
            std::abs(htmlSizePoints(best) - pointSize))
            best = size;
    }
    return best;
}

void sizesToPoints(QTextDocument& document) {
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    editCharFormats(all, [&document](QTextCharFormat& format) {
        if (format.hasProperty(QTextFormat::FontSizeAdjustment))
            setPoints(format, pointsOf(format, document));
    });
}

int toggleStatus(const QTextCursor& cursor, Toggle which) {
    int on = 0;
    const QList<QTextCharFormat> formats = selectedCharFormats(cursor);
    for (const QTextCharFormat& format : formats)
        on += has(format, which) ? 1 : 0;
    if (on == 0) return DECMDF_ENABLED;
    // Pieces are counted, not characters: 2 bold pieces of 3 give NINCHED, and a caret has one
    // format, so it is either ENABLED or LATCHED.
    return on == formats.size() ? DECMDF_LATCHED : DECMDF_NINCHED;
}

void toggle(QTextCursor& cursor, Toggle which) {
    // Decided once, before any piece changes, so a mixed selection becomes all on and a second
    // toggle turns it all off.
    const bool on = toggleStatus(cursor, which) != DECMDF_LATCHED;
    editCharFormats(cursor, [which, on](QTextCharFormat& format) { set(format, which, on); });
}

bool mixesFontNames(const QTextCursor& cursor) {
    return familiesOf(cursor).size() > 1;
}

bool mixesFontSizes(const QTextCursor& cursor) {
    // Sizes are compared as HTML sizes, so 10 and 11 points together are no mix: both are size 2.
    return sizesOf(cursor).size() > 1;
}

QString fontNameOf(const QTextCursor& cursor) {
    const QSet<QString> families = familiesOf(cursor);
    return families.size() == 1 ? *families.begin() : QString();
}

QVariant fontSizeOf(const QTextCursor& cursor) {
    const QSet<int> sizes = sizesOf(cursor);
    return sizes.size() == 1 ? QVariant(*sizes.begin()) : QVariant();
}

void setFontName(QTextCursor& cursor, const QVariant& name) {
    const QString family = name.toString().trimmed();
    if (family.isEmpty()) return;
    editCharFormats(cursor,
                    [&family](QTextCharFormat& format) { format.setFontFamilies({family}); });
}

void setFontSize(QTextCursor& cursor, const QVariant& htmlSize) {
    bool ok = false;
    const int size = htmlSize.toString().trimmed().toInt(&ok);
    // Out of range is refused here, where htmlSizePoints() would clamp it: 8 changes nothing
    // instead of becoming 7.
    if (!ok || size < 1 || size > 7) return;
    editCharFormats(cursor,
                    [size](QTextCharFormat& format) { setPoints(format, htmlSizePoints(size)); });
}

void setForeColor(QTextCursor& cursor, const QVariant& colour) {
    const QColor color(colour.toString().trimmed());
    if (!color.isValid()) return;
    editCharFormats(cursor, [&color](QTextCharFormat& format) { format.setForeground(color); });
}

FontChoice fontChoiceAt(const QTextCursor& cursor) {
    const QTextCharFormat format = selectedCharFormats(cursor).front();
    return {familyOf(format, *cursor.document()),
            pointsOf(format, *cursor.document()),
            has(format, Toggle::Bold),
            format.fontItalic(),
            format.fontUnderline(),
            format.fontStrikeOut()};
}

void applyFontChoice(QTextCursor& cursor, const FontChoice& choice) {
    editCharFormats(cursor, [&choice](QTextCharFormat& format) {
        // An empty family or a size of 0 or less leaves the pieces with their own; the four on/off
        // formats are written in any case.
        if (!choice.family.isEmpty()) format.setFontFamilies({choice.family});
        if (choice.pointSize > 0) setPoints(format, choice.pointSize);
        set(format, Toggle::Bold, choice.bold);
        format.setFontItalic(choice.italic);
        format.setFontUnderline(choice.underline);
        format.setFontStrikeOut(choice.strikeOut);
    });
}

} // namespace platform::editing
