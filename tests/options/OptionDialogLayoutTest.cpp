// The size limit, squasher and recipient picker dialogs as the user sees them: every caption
// shown whole and no control lying over another, with their groups enabled.
#include "options/frmAddEmail.h"
#include "options/frmAttachmentsSize.h"
#include "options/frmSquasher.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/support/LayoutFacts.h"

using namespace testing_support;

namespace {

class OptionDialogLayout : public OptionsDialogFixture {
protected:
    void expectTidy(const QWidget& window) {
        const QStringList clipped = clippedTexts(window);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
        const QStringList overlaps = overlappingControls(window);
        EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u'\n').toStdString();
    }
};

} // namespace

TEST_F(OptionDialogLayout, SizeLimitDialog) {
    options::frmAttachmentsSize dialog{main};
    dialog.Initalise();
    dialog.Psize[1].setValue(true);
    dialog.show();
    expectTidy(dialog);
}

TEST_F(OptionDialogLayout, SquasherDialog) {
    options::frmSquasher dialog{main};
    dialog.Initalise();
    dialog.show();
    expectTidy(dialog);
}

TEST_F(OptionDialogLayout, RecipientPicker) {
    options::frmAttachmentsSize owner{main};
    options::frmAddEmail picker{main, &owner};
    picker.Initalise(owner.List3);
    picker.show();
    expectTidy(picker);
}
