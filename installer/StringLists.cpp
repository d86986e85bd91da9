/*
 * Stores lists of strings in a map under integer handles and answers a bad handle with a number or
 * an empty result instead of an exception. ListsInit must come before ListCreate, and ListsFree
 * makes all handles invalid.
 */
#include "installer/StringLists.h"

namespace installer {

void StringListRegistry::ListsInit() {
    if (initialised_) return;
    initialised_ = true;
    // Numbering starts again here, so a handle kept from before ListsFree can name a new list.
    counter_ = 1;
    lists_.clear();
}

void StringListRegistry::ListsFree() {
    lists_.clear();
    initialised_ = false;
}

int StringListRegistry::ListCreate() {
    if (!initialised_) return 0;
    // The counter is raised first, so the first handle is 6 and 0 stays free to mean failure.
    const int handle = 3 * ++counter_;
    lists_[handle];
    return handle;
}

const std::vector<QString>* StringListRegistry::find(int handle) const {
    const auto it = lists_.find(handle);
    return it == lists_.end() ? nullptr : &it->second;
}

int StringListRegistry::ListAdd(int handle, const QString& text) {
    const auto it = lists_.find(handle);
    if (!initialised_ || it == lists_.end()) return 0;
    it->second.push_back(text);
    return 1;
}

int StringListRegistry::ListGet(int handle, int index, QString& out, int size) const {
    if (!initialised_ || handle % 3 != 0 || size < 1 || index < 0) return 0;
    const std::vector<QString>* list = find(handle);
    if (!list || index >= int(list->size())) return 0;
    const QString& entry = (*list)[size_t(index)];
    // `size` counts a terminator: with size 5, "abcdefgh" gives "abcd" and returns 8, which tells
    // the caller it was cut. An empty entry also returns 0, but sets `out`.
    out = entry.left(size - 1);
    return int(entry.size());
}

int StringListRegistry::ListLength(int handle) const {
    if (!initialised_ || handle % 3 != 0) return 0;
    const std::vector<QString>* list = find(handle);
    return list ? int(list->size()) : -1;
}

int StringListRegistry::ListClear(int handle) {
    if (!initialised_ || handle % 3 != 0) return 0;
    const auto it = lists_.find(handle);
    if (it == lists_.end()) return -1;
    it->second.clear();
    return 1;
}

std::vector<QString> StringListRegistry::entries(int handle) const {
    const std::vector<QString>* list = initialised_ ? find(handle) : nullptr;
    return list ? *list : std::vector<QString>();
}

} // namespace installer
