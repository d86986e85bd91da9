#pragma once
// A message list view of the main window as the store's list code sees it: rows made from
// MessageListRow, with their tags, captions, icons and selection.

#include "platform/controls/ListView.h"
#include "store/MessageListControl.h"

#include <array>

namespace mainwindow {

class MessageListAdapter : public store::MessageListControl {
public:
    // `list` must outlive the adapter. Its arrival-key column sorts as numbers.
    explicit MessageListAdapter(platform::controls::ListView& list);

    int rowCount() const override;
    void removeAllRows() override;
    void beginFill() override;
    void endFill() override;
    void addRow(const store::MessageListRow& row) override;
    void addRowView(const store::MessageListRowView& row) override;
    std::optional<qint64> keyOfRowShowing(int row,
                                          const store::MessageListRowView& view) const override;
    QString rowId(int row) const override;
    QString rowAccount(int row) const override;
    QString rowCaption(int row) const override;
    bool isRowSelected(int row) const override;
    QList<int> selectedRows() const override;
    int selectedRow() const override;
    void setRowSelected(int row, bool selected) override;
    void selectRow(int row) override;
    void markRowDeleted(int row) override;
    void markRowsDeleted(const QList<int>& rows) override;
    void unselectRows(const QList<int>& rows) override;
    void removeRows(const QList<int>& rows) override;
    int keyColumnWidth() const override;
    void setKeyColumnWidth(int twips) override;

    // The text colour of a row marked for deletion: the grey of the application workspace.
    static QColor markedRowColour();

private:
    // Every value of a row, as addRowView gives them; `key` the arrival key's text.
    using Values = std::array<platform::controls::ListView::RowValue, 12>;
    static Values valuesOf(const store::MessageListRowView& row, QAnyStringView key);
    static QColor colourOf(const store::MessageListRowView& row);
    platform::controls::ListItem& item(int row) const;
    QList<platform::controls::ListItem*> items(const QList<int>& rows) const;
    static void markDeleted(platform::controls::ListItem& item);

    platform::controls::ListView& list_;
};

} // namespace mainwindow
