// The value editor and the advanced options are not part of the program yet: until they are,
// opening them does nothing.
#include "filters/FilterDialogEntries.h"

namespace filters {

void ShowRuleValueEditor(frmRules&) {}

void ShowAdvancedFilterDialog(frmRules&) {}

} // namespace filters
