#pragma once
// What the rich-text engine of the page view and the HTML editor spends on each part of a page,
// taken in document order as the page is walked, and how deep it nests what it reads. The
// figures are in about microseconds on a busy machine of today. Most parts cost in proportion
// to their own size, but the engine goes over some again for each that follows, so their cost
// grows with what came before them:
//
// - an element costs kElement and a character kChar;
// - a picture costs more for every character of its paragraph before it, and a list item for
//   every item of its list before it (the engine goes over the whole paragraph again for each
//   picture it puts in, and marks every item of the list again for each one added). Where the
//   page is laid out on the window's thread with nothing measured (the Cautious figures), a
//   picture costs kPictureByParagraph for each character before it, counting as one itself,
//   and an item kItemByList for each item before it. Where the layout is measured afterwards
//   (the Measured figures, as timed), a picture costs one for every kParagraphPerPicture
//   characters, counting as kPictureChars itself, as does a text that follows it, and an item
//   one for every kItemsPerItem;
// - a floating element costs kFloatByFloat more for every floating element before it (each is
//   placed clear of all the others);
// - a font family not named before on the page costs kFontFamily (the engine looks each up
//   among the machine's fonts);
// - an anchor (<a name>) costs one more for every kAnchorsPerAnchor anchors before it;
// - every cost is doubled for each table around the part, up to PageBounds::kMaxTableDepth.
//
// The engine closes no empty element but a few (br, hr, img, meta): what follows one of the
// others in its parent is read as that element's content, one level deeper for each.

#include "platform/editor/BoundedPage.h"

#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>
#include <algorithm>

struct _xmlNode;

namespace platform {

class PageLayoutCost {
public:
    static constexpr qint64 kElement = 25;
    static constexpr qint64 kChar = 1;
    static constexpr qint64 kPictureByParagraph = 4;
    static constexpr qint64 kItemByList = 1;
    static constexpr qint64 kPictureChars = 8;
    static constexpr qint64 kParagraphPerPicture = 32;
    static constexpr qint64 kItemsPerItem = 8;
    static constexpr qint64 kFloatByFloat = 16;
    static constexpr qint64 kFontFamily = 5000;
    static constexpr qint64 kAnchorsPerAnchor = 8;

    enum class Figures { Cautious, Measured };

    // `sheetsMayFloat`: the page has style sheets that may make pictures and tables float.
    PageLayoutCost(bool sheetsMayFloat, Figures figures)
        : sheetsMayFloat_(sheetsMayFloat), measured_(figures == Figures::Measured) {}

    // Takes the element in and returns what it costs by itself, its content left out.
    qint64 enter(const _xmlNode* element);
    // Takes the element's end.
    void leave(const _xmlNode* element);
    // Takes a text of `chars` characters in and returns what it costs.
    qint64 text(qsizetype chars);

    // What one character costs at this point.
    qint64 charCost() const { return kChar << std::min(tables_, PageBounds::kMaxTableDepth); }
    // How deep the engine nests what comes next, and inside how many tables.
    int depth() const { return depth_; }
    int tables() const { return tables_; }

    // The run of characters with nowhere to break that a text at this point continues: set
    // back to 0 where a paragraph or a line begins.
    int& run() { return run_; }

private:
    void paragraphBreak();
    qint64& itemsOfList();
    bool floats(const _xmlNode* element) const;
    qint64 fontCost(const _xmlNode* element);

    qint64 pictureCost();
    qint64 itemCost();

    bool sheetsMayFloat_;
    bool measured_;
    int depth_ = 0;
    int tables_ = 0;
    int run_ = 0;
    qint64 paragraphChars_ = 0;
    bool afterPicture_ = false; // nothing but elements since the paragraph's last picture
    qint64 floatsBefore_ = 0;
    qint64 anchorsBefore_ = 0;
    QSet<QString> families_;
    // For each element open on the way down: the items so far of the list it is (-1 when it is
    // none), and the empty elements in it that the engine holds open.
    struct Open {
        qint64 items = -1;
        int heldOpen = 0;
    };
    QVarLengthArray<Open, 64> open_;
    qint64 looseItems_ = 0; // list items outside any list
};

} // namespace platform
