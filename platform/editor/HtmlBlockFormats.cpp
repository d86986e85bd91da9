/*
 * Reads a paragraph's format from its list, heading level and non-breakable flag, and changes it
 * by rewriting those together with the character format of its text. The reading functions walk
 * the selected paragraphs and stop at the first that decides the answer. The changing ones group
 * their steps in one edit block, so that a single undo takes them back; justification is one call
 * and needs none. A named format is applied by stripping each paragraph to plain first and
 * building on that. Nothing is kept between calls: the document holds all the state.
 */
#include "platform/editor/HtmlBlockFormats.h"
#include "platform/editor/HtmlCharFormats.h"
#include "platform/editor/HtmlEditor.h"

#include <QFont>
#include <QTextDocument>
#include <QTextList>

namespace platform::editing {

namespace {

const QString kNormal = QStringLiteral("Normal");
const QString kFormatted = QStringLiteral("Formatted");
const QString kNumbered = QStringLiteral("Numbered List");
const QString kBulleted = QStringLiteral("Bulleted List");
const QString kHeading = QStringLiteral("Heading %1");
const QString kMonospace = QStringLiteral("monospace");

// One indentation step, as a browser indents a quoted block.
constexpr double kIndentStep = 40;

bool isNumbered(const QTextList* list) {
    const int style = list->format().style();
    // Qt's list styles are negative: disc, circle and square are -1 to -3, decimal is -4, and the
    // letter and roman styles lie below it, so they count as numbered too.
    return style <= QTextListFormat::ListDecimal;
}

bool inListOf(const QTextBlock& block, bool numbered) {
    const QTextList* list = block.textList();
    return list && isNumbered(list) == numbered;
}

QString nameOf(const QTextBlock& block) {
    // The list is asked first, so a heading that toggleList put in a list goes by the list's name.
    if (const QTextList* list = block.textList()) return isNumbered(list) ? kNumbered : kBulleted;
    const QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() > 0) return kHeading.arg(format.headingLevel());
    if (format.nonBreakableLines()) return kFormatted;
    return kNormal;
}

// A cursor over all of a paragraph's text.
QTextCursor wholeBlock(const QTextBlock& block) {
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return cursor;
}

// Changes the character format of a paragraph's text and of the text typed into it when empty.
void editBlockText(const QTextBlock& block, const std::function<void(QTextCharFormat&)>& edit) {
    QTextCursor cursor = wholeBlock(block);
    if (cursor.hasSelection()) editCharFormats(cursor, edit);
    QTextCharFormat typed = block.charFormat();
    edit(typed);
    cursor.setBlockCharFormat(typed);
}

void changeBlockFormat(const QTextBlock& block,
                       const std::function<void(QTextBlockFormat&)>& change) {
    QTextCursor cursor(block);
    // setBlockFormat replaces the whole format, so the change is made on a copy of the current
    // one; the margins, alignment and list membership that `change` leaves alone survive.
    QTextBlockFormat format = block.blockFormat();
    change(format);
    cursor.setBlockFormat(format);
}

void leaveList(const QTextBlock& block) {
    QTextList* list = block.textList();
    if (!list) return;
    // The list would hand its indentation over to the paragraph.
    const int indentBefore = block.blockFormat().indent();
    list->remove(block);
    changeBlockFormat(block, [indentBefore](QTextBlockFormat& f) { f.setIndent(indentBefore); });
}

// Undoes what a heading or preformatted block put on its paragraph.
void makePlain(const QTextBlock& block) {
    // Taken before anything is cleared, since it decides which character properties to undo. A
    // paragraph that is neither a heading nor preformatted keeps its bold, sizes and fonts.
    const QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() > 0) {
        editBlockText(block, [](QTextCharFormat& f) {
            // Bold and sizes set by hand inside the heading go as well: they are the same
            // properties.
            f.clearProperty(QTextFormat::FontWeight);
            f.clearProperty(QTextFormat::FontSizeAdjustment);
            f.clearProperty(QTextFormat::FontPointSize);
        });
    }
    if (format.nonBreakableLines())
        editBlockText(block,
                      [](QTextCharFormat& f) { f.clearProperty(QTextFormat::FontFamilies); });
    changeBlockFormat(block, [](QTextBlockFormat& f) {
        f.clearProperty(QTextFormat::HeadingLevel);
        f.clearProperty(QTextFormat::BlockNonBreakableLines);
    });
    leaveList(block);
}

void makeHeading(const QTextBlock& block, int level) {
    changeBlockFormat(block, [level](QTextBlockFormat& f) { f.setHeadingLevel(level); });
    // Headings 1 to 6 show at HTML sizes 6 down to 1.
    const double points = htmlSizePoints(7 - level);
    editBlockText(block, [points](QTextCharFormat& f) {
        f.setFontWeight(QFont::Bold);
        f.clearProperty(QTextFormat::FontSizeAdjustment);
        f.setFontPointSize(points);
    });
}

void makeFormatted(const QTextBlock& block) {
    changeBlockFormat(block, [](QTextBlockFormat& f) { f.setNonBreakableLines(true); });
    // makePlain undoes this by clearing the font families; a property added here needs clearing
    // there too.
    editBlockText(block, [](QTextCharFormat& f) { f.setFontFamilies({kMonospace}); });
}

void makeList(QTextCursor& cursor, bool numbered) {
    QTextListFormat format;
    format.setStyle(numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    format.setIndent(1);
    // One new list takes in every selected paragraph, including those that were in another list.
    cursor.createList(format);
}

} // namespace

QList<QTextBlock> selectedBlocks(const QTextCursor& cursor) {
    QList<QTextBlock> blocks;
    const QTextDocument* document = cursor.document();
    // A selection that ends at the very start of a paragraph includes that paragraph: with "ab"
    // and "cd" as paragraphs, positions 0 to 3 give both. The cursor must belong to a document.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        blocks.append(block);
        if (block == last) break;
    }
    return blocks;
}

QStringList blockFormatNames() {
    QStringList names{kNormal, kFormatted};
    for (int level = 1; level <= 6; ++level)
        names.append(kHeading.arg(level));
    names << kNumbered << kBulleted;
    return names;
}

QString blockFormatOf(const QTextCursor& cursor) {
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    const QString first = nameOf(blocks.front());
    for (const QTextBlock& block : blocks) {
        // Names are compared, not formats: decimal and roman lists agree, while Heading 1 and
        // Heading 2 differ.
        if (nameOf(block) != first) return {};
    }
    return first;
}

void setBlockFormat(QTextCursor& cursor, const QString& name) {
    const int index = int(blockFormatNames().indexOf(name));
    // Left before the edit block opens, so each beginEditBlock has its end.
    if (index < 0) return;
    cursor.beginEditBlock();
    for (const QTextBlock& block : selectedBlocks(cursor)) {
        makePlain(block);
        if (name == kFormatted) makeFormatted(block);
        // The first eight characters are "Heading " with its blank. Heading 1 stands at index 2 of
        // the names, after Normal and Formatted, so the level is the index less one; reordering
        // the names breaks this.
        if (name.startsWith(kHeading.left(8))) makeHeading(block, index - 1);
    }
    // Made after the loop, over the whole selection: inside it, makePlain would take paragraphs
    // out again.
    if (name == kNumbered || name == kBulleted) makeList(cursor, name == kNumbered);
    cursor.endEditBlock();
}

int listStatus(const QTextCursor& cursor, bool numbered) {
    for (const QTextBlock& block : selectedBlocks(cursor)) {
        if (!inListOf(block, numbered)) return DECMDF_ENABLED;
    }
    return DECMDF_LATCHED;
}

void toggleList(QTextCursor& cursor, bool numbered) {
    cursor.beginEditBlock();
    // A mixed selection is not latched, so it becomes one list first and leaves it on the next
    // toggle.
    if (listStatus(cursor, numbered) == DECMDF_LATCHED) {
        for (const QTextBlock& block : selectedBlocks(cursor))
            leaveList(block);
    } else {
        makeList(cursor, numbered);
    }
    cursor.endEditBlock();
}

int justifyStatus(const QTextCursor& cursor, Qt::Alignment alignment) {
    for (const QTextBlock& block : selectedBlocks(cursor)) {
        // The horizontal mask includes AlignAbsolute, so that bit is removed separately; left with
        // the absolute bit still compares equal to left.
        const Qt::Alignment horizontal =
            block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
        if (horizontal != alignment) return DECMDF_ENABLED;
    }
    return DECMDF_LATCHED;
}

void justify(QTextCursor& cursor, Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merged, not set, so that only the alignment changes and margins, headings and lists stay.
    cursor.mergeBlockFormat(format);
}

void indent(QTextCursor& cursor) {
    cursor.beginEditBlock();
    for (const QTextBlock& block : selectedBlocks(cursor))
        changeBlockFormat(
            block, [](QTextBlockFormat& f) { f.setLeftMargin(f.leftMargin() + kIndentStep); });
    cursor.endEditBlock();
}

int outdentStatus(const QTextCursor& cursor) {
    for (const QTextBlock& block : selectedBlocks(cursor)) {
        if (block.blockFormat().leftMargin() > 0 || block.textList()) return DECMDF_ENABLED;
    }
    return DECMDF_DISABLED;
}

void outdent(QTextCursor& cursor) {
    cursor.beginEditBlock();
    for (const QTextBlock& block : selectedBlocks(cursor)) {
        const double margin = block.blockFormat().leftMargin();
        // The margin goes before the list: an item at 40 drops to 0 on the first outdent and
        // leaves its list on the second.
        if (margin > 0)
            changeBlockFormat(block, [margin](QTextBlockFormat& f) {
                // A margin that is no whole number of steps stops at the edge: 25 becomes 0, not
                // -15.
                f.setLeftMargin(qMax(0.0, margin - kIndentStep));
            });
        else
            leaveList(block);
    }
    cursor.endEditBlock();
}

} // namespace platform::editing
