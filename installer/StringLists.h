#pragma once
// Lists of copied texts addressed by integer handles: the installer keeps its temporary files,
// created files and created folders in them. Handles are multiples of 3 (6, 9, 12, ...), so a
// stray number is refused.

#include <QString>
#include <map>
#include <vector>

namespace installer {

class StringListRegistry {
public:
    // Prepares an empty registry; does nothing when it is already prepared.
    void ListsInit();
    // Removes every list; the registry is unprepared afterwards.
    void ListsFree();
    // A new empty list's handle; 0 when the registry is not prepared.
    int ListCreate();
    // Appends a copy of `text`: 1, or 0 when unprepared or the handle names no list.
    int ListAdd(int handle, const QString& text);
    // Entry `index` cut to size - 1 characters into `out`; the entry's full length, or 0 when
    // unprepared, the handle is refused or unknown, size < 1 or the index is out of range.
    int ListGet(int handle, int index, QString& out, int size) const;
    // The entry count; -1 for a multiple of 3 that names no list; 0 when unprepared or refused.
    int ListLength(int handle) const;
    // Removes the entries of one list: 1, -1 for an unknown handle, 0 as ListLength.
    int ListClear(int handle);

    // Every entry of a list in order (empty for a refused or unknown handle).
    std::vector<QString> entries(int handle) const;

private:
    const std::vector<QString>* find(int handle) const;

    bool initialised_ = false;
    int counter_ = 1;
    std::map<int, std::vector<QString>> lists_;
};

} // namespace installer
