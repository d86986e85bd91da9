// The advanced options and the match list exchange are not part of the program yet: until they
// are, opening them does nothing.
#include "filters/FilterDialogEntries.h"

#include "filters/frmEditRule.h"
#include "filters/frmRules.h"

namespace filters {

void ShowRuleValueEditor(frmRules& rules) {
    if (!rules.lRules.selectedItem()) return;
    frmEditRule editor(rules);
    editor.Initalise();
    editor.exec();
}

void ShowRuleMatchListMenu(frmEditRule& editor) {
    editor.mnuExport.popup();
}

void ShowAdvancedFilterDialog(frmRules&) {}

} // namespace filters
