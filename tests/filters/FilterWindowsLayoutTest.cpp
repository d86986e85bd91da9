// The filter windows as the user sees them: the wizard's every page, the filter setup, the rule
// editor, its import preview and the advanced options, each with every caption shown whole and
// no control lying over another.
#include "filters/frmEditRule.h"
#include "filters/frmFilterWizard.h"
#include "filters/frmFilters.h"
#include "filters/frmImportRules.h"
#include "filters/frmRules.h"
#include "tests/filters/FilterDialogFixture.h"
#include "tests/support/LayoutFacts.h"

using namespace testing_support;

using FilterWindowsLayout = FilterDialogFixture;

TEST_F(FilterWindowsLayout, EveryWizardPage) {
    filters::frmFilterWizard wizard(host);
    wizard.show();
    wizard.txtName.setText("Support");
    wizard.txtEmail.setText("fw@q.org");
    for (int page = 0; page <= 5; ++page) {
        SCOPED_TRACE(page);
        while (wizard.Wizard.page() < page)
            wizard.Command1_Click();
        expectTidyLayout(wizard);
    }
}

TEST_F(FilterWindowsLayout, FilterSetupRuleEditorAndImport) {
    filters::frmRules rules(host);
    rules.Initalise();
    rules.show();
    expectTidyLayout(rules);
    rules.lRules.setSelectedItem(rules.lRules.item(3));
    filters::frmEditRule editor(rules);
    editor.Initalise();
    editor.show();
    expectTidyLayout(editor);
    filters::frmImportRules import(editor);
    ASSERT_TRUE(import.Initalise(program.write("in.csv", "Name,Email\r\nAnn,ann@x.org\r\n")));
    import.show();
    expectTidyLayout(import);
}

TEST_F(FilterWindowsLayout, AdvancedOptions) {
    filters::frmFilters dialog(host, nullptr);
    dialog.Initalise({});
    dialog.show();
    expectTidyLayout(dialog);
}
