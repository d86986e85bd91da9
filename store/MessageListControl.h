#pragma once
// What the filling and the deletion of a message list need of the list control on screen. The
// main window's two list views implement it; tests use an in-memory list.
//
// Rows are numbered from 1 in the order shown. Row numbers given to a method must be in range.

#include "store/MessageListRow.h"

#include <QList>
#include <QString>
#include <optional>

namespace store {

class MessageListControl {
public:
    virtual ~MessageListControl() = default;

    virtual int rowCount() const = 0;
    virtual void removeAllRows() = 0;

    // Brackets the adding of many rows: in between, the control may hold the rows back and show
    // them all at endFill, in their order (sorted, when the user sorted); no row query is made
    // in between.
    virtual void beginFill() = 0;
    virtual void endFill() = 0;
    // Adds a row at the end, or at its sorted place while the user has sorted the list.
    virtual void addRow(const MessageListRow& row) = 0;
    // The same from views, which a control that copies the texts it keeps takes as they are.
    virtual void addRowView(const MessageListRowView& row) { addRow(row.toRow()); }

    // The arrival key of the row when it shows `view` exactly but for that key, so a refill can
    // leave it as it is; nullopt when it shows anything else. A control that cannot tell says
    // nullopt, and a refill then makes every row anew.
    virtual std::optional<qint64> keyOfRowShowing(int row, const MessageListRowView& view) const {
        (void)row;
        (void)view;
        return std::nullopt;
    }

    // The row's tag (the message Id) and caption (column 1).
    virtual QString rowId(int row) const = 0;
    virtual QString rowCaption(int row) const = 0;
    // The row's account (column 3's tag): together with the Id it names one message, since two
    // mailboxes may each hold a message of the same Id.
    virtual QString rowAccount(int row) const = 0;

    virtual bool isRowSelected(int row) const = 0;
    // Every selected row, in ascending order.
    virtual QList<int> selectedRows() const = 0;
    // The selected row that has the focus, else the first selected one; 0 when none is.
    virtual int selectedRow() const = 0;
    // Selects or unselects one row, leaving the others as they are.
    virtual void setRowSelected(int row, bool selected) = 0;
    // Selects the row alone and scrolls it into view. Raises no click.
    virtual void selectRow(int row) = 0;

    // Gives the row the deletion mark (MessageListRow::markDeleted).
    virtual void markRowDeleted(int row) = 0;

    // The same for many rows at once; a list on screen shows the change once, not row by row.
    virtual void markRowsDeleted(const QList<int>& rows) {
        for (int row : rows)
            markRowDeleted(row);
    }
    virtual void unselectRows(const QList<int>& rows) {
        for (int row : rows)
            setRowSelected(row, false);
    }
    // Removes the rows, numbered as before the removal, in one step.
    virtual void removeRows(const QList<int>& rows) = 0;

    // Width in twips of the column holding the arrival key (column 7).
    virtual int keyColumnWidth() const = 0;
    virtual void setKeyColumnWidth(int twips) = 0;
};

} // namespace store
