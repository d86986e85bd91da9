/*
 * Checks the positions and sizes SizeForm computes, first on a bare ComposerLayout and then in a
 * real composer window. The plain tests hand it a client area 14400 wide and 8295 high plus two
 * switches, one for the attachment row and one for the formatting bar, and read the results back
 * from the same struct. The last test reaches the same arithmetic through show, resize and the
 * window's own SizeForm, where the text of the attachment box decides about the row.
 */
#include "composer/ComposerLayout.h"
#include "platform/Twips.h"
#include "tests/composer/ComposerFixture.h"

using namespace composer;

TEST(ComposerLayout, StretchesTheHeaderToTheClientWidth) {
    ComposerLayout l;
    // Starting from a width of 1 means the values expected below can only come from SizeForm.
    l.txtTo.Width = l.txtCc.Width = l.txtBcc.Width = l.txtSubject.Width = 1;
    SizeForm(l, {0, 14400, 8295}, false, true);
    EXPECT_EQ(l.Frame1.Width, 14400);
    EXPECT_EQ(l.Frame1.Top, 120 + 840 + 50);
    EXPECT_EQ(l.txtTo.Width, 9910);
    EXPECT_EQ(l.txtCc.Width, 4550);
    EXPECT_EQ(l.Label7.Left, 9090);
    EXPECT_EQ(l.txtBcc.Left, 9595);
    EXPECT_EQ(l.txtBcc.Width, 4755);
    // Both boxes end at the same right edge: 9595 + 4755 = 14350, which is 50 short of the panel's
    // 14400.
    EXPECT_EQ(l.txtBcc.Left + l.txtBcc.Width, l.txtTo.Left + l.txtTo.Width);
    EXPECT_EQ(l.txtSubject.Width, 13390);
    EXPECT_EQ(l.tbEdit.Width, 14400);
    EXPECT_EQ(l.tbEdit.Left, 120);
}

TEST(ComposerLayout, ShowsTheAttachmentRowAndTheFormattingBarByCase) {
    const struct {
        bool attach, html;
        double frameHeight, editorTop;
        bool attachShown, barShown;
    } cases[] = {
        {false, true, 1080, 1010 + 1080 + 390, false, true},
        {true, true, 1415, 1010 + 1415 + 390, true, true},
        {false, false, 1080, 1010 + 1080, false, false},
        {true, false, 1415, 1010 + 1415, true, false},
    };
    for (const auto& c : cases) {
        ComposerLayout l;
        SizeForm(l, {0, 14400, 8295}, c.attach, c.html);
        EXPECT_EQ(l.Frame1.Height, c.frameHeight);
        EXPECT_EQ(l.attachShown, c.attachShown);
        EXPECT_EQ(l.tbEditShown, c.barShown);
        // The bar is placed under the header panel even when it is hidden; only the editor's top
        // depends on whether it shows. With both switches on, the editor starts at 1010 + 1415 +
        // 390 = 2815 and is 8295 - 2815 = 5480 high.
        EXPECT_EQ(l.tbEdit.Top, 1010 + c.frameHeight);
        EXPECT_EQ(l.DHTMLEdit1.Top, c.editorTop);
        EXPECT_EQ(l.DHTMLEdit1.Height, 8295 - c.editorTop);
        EXPECT_EQ(l.DHTMLEdit1.Width, 14400);
        if (c.attach) {
            EXPECT_EQ(l.txtAttach.Width, 13390);
        }
    }
}

TEST(ComposerLayout, ASizeThatComesOutNegativeIsNotApplied) {
    ComposerLayout l;
    SizeForm(l, {0, 14400, 8295}, false, true);
    const ComposerLayout wide = l;
    // Narrower and lower than the header panel: the boxes and the editor keep their sizes,
    // the other steps still run.
    SizeForm(l, {0, 3000, 1000}, false, false);
    // At 14400 the box is 4490 narrower than the client area, so a width of 3000 would give -1490
    // and the old width stays.
    EXPECT_EQ(l.txtTo.Width, wide.txtTo.Width);
    // The subject box needs only 1010 beside it, so its 1990 is still positive and is applied.
    EXPECT_EQ(l.txtSubject.Width, 3000 - 1010);
    EXPECT_EQ(l.txtBcc.Width, wide.txtBcc.Width);
    // The editor's top moves to 2090, which would leave 1000 - 2090 = -1090 for its height.
    EXPECT_EQ(l.DHTMLEdit1.Height, wide.DHTMLEdit1.Height);
    EXPECT_EQ(l.DHTMLEdit1.Top, 1010 + 1080);
    EXPECT_FALSE(l.tbEditShown);
    EXPECT_EQ(l.Frame1.Width, 3000);
}

class ComposerLayoutWindow : public testing_support::ComposerFixture {};

TEST_F(ComposerLayoutWindow, TheWindowLaysItselfOutWhenResizedAndOnSizeForm) {
    w.show();
    EXPECT_EQ(w.windowTitle(), " Message Composer");
    EXPECT_EQ(w.layout().txtTo.Width, 9910);
    EXPECT_FALSE(w.txtAttach.visible());
    const QRect editorPlace = editor.widget()->geometry();
    // QRect::bottom() is the last row inside the rectangle, so the editor begins on the very next
    // one, with no gap or overlap.
    EXPECT_EQ(editorPlace.top(), w.tbEdit.widget()->geometry().bottom() + 1);

    // The attachment row comes only with the next SizeForm.
    w.txtAttach.setText("a.txt");
    EXPECT_FALSE(w.txtAttach.visible());
    w.SizeForm();
    EXPECT_TRUE(w.txtAttach.visible());
    EXPECT_TRUE(w.Label5.visible());
    EXPECT_EQ(w.layout().Frame1.Height, 1415);
    w.txtAttach.setText("");
    EXPECT_TRUE(w.txtAttach.visible());

    // The window is sized in pixels and the layout in twips, hence the conversion. The resize runs
    // the layout again, and that is when the emptied box finally hides its row.
    w.resize(w.width() + platform::twipsToPixels(1500), w.height());
    EXPECT_FALSE(w.txtAttach.visible());
    EXPECT_EQ(w.layout().txtTo.Width, 9910 + 1500);
}
