/*
 * Opens modal dialogs as local objects, filled by Initalise before exec blocks, and pops up one
 * menu.
 */
#include "filters/FilterDialogEntries.h"

#include "filters/frmEditRule.h"
#include "filters/frmFilters.h"
#include "filters/frmRules.h"

namespace filters {

void ShowRuleValueEditor(frmRules& rules) {
    // Without a selected row the editor would have nothing to load or write back.
    if (!rules.lRules.selectedItem()) return;
    frmEditRule editor(rules);
    editor.Initalise();
    editor.exec();
}

void ShowRuleMatchListMenu(frmEditRule& editor) {
    editor.mnuExport.popup();
}

void ShowAdvancedFilterDialog(frmRules& rules) {
    frmFilters dialog(rules.host(), &rules);
    dialog.Initalise({rules.Too.text(), rules.Cc.text(), rules.Bcc.text(), rules.IfMet[1].value()});
    dialog.exec();
}

} // namespace filters
