#pragma once
// Where the selected entry of a list box or combo box stands after an entry is inserted or
// removed: it stays on its entry, and a removed selected entry leaves no selection (-1).

namespace platform::controls {

// The position an insertion at `position` really takes in a list of `count` entries: the end
// when `position` is out of range.
inline int insertPosition(int position, int count) {
    return position < 0 || position > count ? count : position;
}

inline int selectionAfterInsert(int selected, int position) {
    return selected >= position ? selected + 1 : selected;
}

inline int selectionAfterRemove(int selected, int position) {
    if (selected == position) return -1;
    return selected > position ? selected - 1 : selected;
}

} // namespace platform::controls
