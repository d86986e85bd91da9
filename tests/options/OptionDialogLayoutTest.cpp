// The size limit, squasher and recipient picker dialogs as the user sees them: every caption
// shown whole and no control lying over another, with their groups enabled.
#include "options/frmAddEmail.h"
#include "options/frmAttachments.h"
#include "options/frmAttachmentsAdvanced.h"
#include "options/frmAttachmentsSize.h"
#include "options/frmSquasher.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/support/LayoutFacts.h"

using namespace testing_support;

using OptionDialogLayout = OptionsDialogFixture;

TEST_F(OptionDialogLayout, SizeLimitDialog) {
    options::frmAttachmentsSize dialog{main};
    dialog.Initalise();
    dialog.Psize[1].setValue(true);
    dialog.show();
    expectTidyLayout(dialog);
}

TEST_F(OptionDialogLayout, SquasherDialog) {
    options::frmSquasher dialog{main};
    dialog.Initalise();
    dialog.show();
    expectTidyLayout(dialog);
}

TEST_F(OptionDialogLayout, RecipientPicker) {
    options::frmAttachmentsSize owner{main};
    options::frmAddEmail picker{main, &owner};
    picker.Initalise(owner.List3);
    picker.show();
    expectTidyLayout(picker);
}

using WindowsAsMetOptionDialogs = OptionsDialogFixture;

TEST_F(WindowsAsMetOptionDialogs, BlockedAttachmentTypesAndTheirOptions) {
    options::frmAttachments types{main};
    types.Initalise();
    types.show();
    expectTidyLayout(types);
    options::frmAttachmentsAdvanced actions{&types};
    actions.Initalise(false);
    actions.show();
    expectTidyLayout(actions);
}
