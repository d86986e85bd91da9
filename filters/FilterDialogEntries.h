#pragma once
// The dialogs the filter setup dialog opens over itself: each works on that dialog's selected
// rule row or its forwarding boxes and ANY/ALL choice, and is shown modal with it as owner.

namespace filters {

class frmRules;
class frmEditRule;

// The value editor of the rule row selected in `rules`.
void ShowRuleValueEditor(frmRules& rules);
// The import and export menu of the value editor's list.
void ShowRuleMatchListMenu(frmEditRule& editor);
// The advanced options of the filter `rules` edits.
void ShowAdvancedFilterDialog(frmRules& rules);

} // namespace filters
