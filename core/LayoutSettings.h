#pragma once
// The numbers of the main window's stored layout (sizes, column widths, the tab, splitter
// positions) in the settings store's "Settings" section: written as decimal text, read back
// only when the stored text is a number, so a damaged value leaves the window as it is.

#include <QString>
#include <optional>

namespace core {

// The stored value `key` as a number: `fallback` when nothing is stored, nothing when the
// stored text is not a number (blanks around it are allowed; "." is the decimal point).
std::optional<double> StoredLayoutNumber(const QString& key, double fallback);

// Stores `value` under `key` as decimal text ("12000", "2.5"); false when the store could not
// be written (the previous value stays).
bool StoreLayoutNumber(const QString& key, double value);

} // namespace core
