#pragma once
// The rows of a list view as the item model under its view. Private to the list view.

#include "platform/controls/ListView.h"
#include "platform/controls/RowMemory.h"

#include <QAbstractTableModel>

namespace platform::controls {

class ListView::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    ~Model() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the user's tick of a check box comes this way.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void addColumn(const QString& header);
    void setHeaderIcon(int section, const QIcon& icon);
    QString header(int section) const { return headers_.value(section); }

    // The rows, in the order shown. They change only through the calls below.
    const QList<ListItem*>& rows() const { return rows_; }
    void insert(int position, const QList<ListItem*>& items);
    // Takes the row out; the caller deletes it.
    void removeAt(int position);
    // Any change of the rows in one step: the view forgets its selection and lays out anew.
    void reset(const std::function<void(QList<ListItem*>& rows)>& change);
    // Tells the view that rows first to last (from 0) show something else.
    void rowsChanged(int first, int last);
    // Gives every row its place (ListItem::row_), counting on from the rows known to be right.
    void renumber();

    // Where the rows' texts live; it goes after the rows.
    RowMemory& memory() { return memory_; }

    // Told the row of every call of data() and flags() (ListView::watchCellQueries).
    void setWatch(std::function<void(int row)> watch) { watch_ = std::move(watch); }

private:
    RowMemory memory_;
    QList<ListItem*> rows_;
    int counted_ = 0; // the rows before this one hold their right place
    QStringList headers_;
    QList<QIcon> headerIcons_;
    std::function<void(int row)> watch_;
};

} // namespace platform::controls
