/*
 * Holds the list handling that the option dialogs share: filling, deleting, enabling and reporting
 * failed saves. The functions keep no state; each works on the controls it is handed.
 */
#include "options/DialogLists.h"

#include "mailboxes/MailboxFiles.h"
#include "platform/TextFile.h"

namespace options {

void SetTabOrder(std::initializer_list<Control*> controls) {
    const Control* previous = nullptr;
    for (const Control* control : controls) {
        // Qt links controls in pairs, so {A, B, C} becomes A to B, then B to C.
        if (previous) QWidget::setTabOrder(previous->widget(), control->widget());
        previous = control;
    }
}

void AddNonEmptyLines(ListBox& list, const QString& path) {
    for (const QString& line : platform::readLines(path))
        if (!line.isEmpty()) list.addItem(line);
}

void DeleteSelectedEntry(ListBox& list, CommandButton& remove) {
    const int index = list.listIndex();
    if (index < 0) return;
    list.removeItem(index);
    if (list.listCount() == 0) {
        remove.setEnabled(false);
        return;
    }
    // Deleting entry 1 of three selects the new entry 1; deleting entry 2 leaves two, so the
    // selection falls back to 1.
    list.setListIndex(index < list.listCount() ? index : list.listCount() - 1);
}

void EnableRecipientList(ListBox& list, CommandButton& add, CommandButton& remove, bool usable) {
    list.setEnabled(usable);
    list.setUsableBackground(usable);
    add.setEnabled(usable);
    remove.setEnabled(usable && list.listCount() > 0);
}

bool AllSaved(const QList<std::pair<QString, bool>>& writes) {
    for (const auto& [path, written] : writes)
        if (!written) {
            mailboxes::ReportUnsaved(path);
            return false;
        }
    return true;
}

} // namespace options
