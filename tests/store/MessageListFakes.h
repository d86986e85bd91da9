/*
 * Keeps message list rows in a QList and the window's state in plain fields, so the list code can
 * run without a GUI and a test can read back what it did. Row numbers at the interface count from
 * 1 while the QList counts from 0, and 0 as an answer means no row. Counters record fills, added
 * and removed rows and row reads, which lets a test check how much work a refill took. The host
 * fake answers queries from fields the test sets and appends each command to one log, so the order
 * of different commands can be checked too.
 */
#pragma once
// In-memory stand-ins for a message list control and the main window, for the list tests.

#include "store/MessageListControl.h"
#include "store/MessageListHost.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace testing_support {

// A row number passed in must lie between 1 and rowCount(), because at() turns it into a QList
// index as it stands. Changing `rows` directly, as some tests do, leaves the counters untouched.
class FakeMessageList : public store::MessageListControl {
public:
    // The selection is stored with the row, so it moves along when rows above are removed and is
    // gone after a refill until someone sets it again.
    struct Row {
        store::MessageListRow row;
        bool selected = false;
    };
    QList<Row> rows;
    int keyWidth = 0;
    int fills = 0;        // completed beginFill/endFill brackets
    bool filling = false; // inside a bracket
    // Stays 0 through a refill that uses the bracket; a single row appended on its own counts
    // here.
    int rowsAddedOutsideFill = 0;
    int rowsAdded = 0;
    int rowsRemoved = 0;
    // Mutable because the getters that count their reads are const.
    mutable int rowsRead = 0; // reads of a row's Id, caption or account

    int rowCount() const override { return rows.size(); }
    void removeAllRows() override {
        // Counted before the clear, while the size is still known.
        rowsRemoved += rows.size();
        rows.clear();
    }
    void beginFill() override { filling = true; }
    void endFill() override {
        filling = false;
        ++fills;
    }
    void addRow(const store::MessageListRow& row) override {
        if (!filling) ++rowsAddedOutsideFill;
        ++rowsAdded;
        rows.append({row, false});
    }
    QString rowId(int row) const override { return read(row).row.id; }
    QString rowCaption(int row) const override { return read(row).row.caption; }
    QString rowAccount(int row) const override { return read(row).row.account; }
    // Goes through at() and not read(), so asking about the selection does not count as reading a
    // row.
    bool isRowSelected(int row) const override { return at(row).selected; }
    QList<int> selectedRows() const override {
        QList<int> chosen;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].selected) chosen.append(i + 1);
        return chosen;
    }
    int selectedRow() const override {
        const QList<int> chosen = selectedRows();
        return chosen.isEmpty() ? 0 : chosen.first();
    }
    void setRowSelected(int row, bool selected) override { at(row).selected = selected; }
    void selectRow(int row) override {
        // Unlike setRowSelected(), this leaves exactly one row selected.
        for (Row& r : rows)
            r.selected = false;
        at(row).selected = true;
    }
    void markRowDeleted(int row) override { at(row).row.markDeleted(); }
    void removeRows(const QList<int>& numbers) override {
        // Highest number first, so that the numbers still to come stay valid: for {1, 3} index 2
        // goes, then index 0. Taking row 1 first would move row 3 to place 2. The numbers must be
        // distinct.
        QList<int> descending = numbers;
        std::sort(descending.begin(), descending.end(), std::greater<int>());
        for (int row : descending)
            rows.removeAt(row - 1);
        rowsRemoved += descending.size();
    }
    int keyColumnWidth() const override { return keyWidth; }
    void setKeyColumnWidth(int twips) override { keyWidth = twips; }

    // Test helpers.
    QStringList ids() const {
        QStringList out;
        for (const Row& r : rows)
            out.append(r.row.id);
        return out;
    }
    QStringList captions() const {
        QStringList out;
        for (const Row& r : rows)
            out.append(r.row.caption);
        return out;
    }
    // Gives the first match, which matters when two mailboxes hold the same Id.
    int rowOf(const QString& id) const {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].row.id == id) return i + 1;
        return 0;
    }
    // Replaces the earlier selection. Rows sharing a listed Id are all selected, and an Id with no
    // row is ignored.
    void select(const QStringList& idsToSelect) {
        for (Row& r : rows)
            r.selected = idsToSelect.contains(r.row.id);
    }

    // Every row as shown but for its arrival key, to compare with a list filled afresh.
    QStringList shown() const {
        // The selection is left out as well, so two lists with the same rows compare equal
        // whatever is selected in them.
        QStringList out;
        for (const Row& r : rows) {
            const store::MessageListRow& x = r.row;
            out.append(QStringList{x.caption, x.icon, x.id, x.attachments, x.bodyExtension, x.to,
                                   x.account, x.from, x.subject, x.date, QString::number(x.clip),
                                   QString::number(x.marked)}
                           .join(u'|'));
        }
        return out;
    }

private:
    const Row& read(int row) const {
        ++rowsRead;
        return at(row);
    }
    Row& at(int row) { return rows[row - 1]; }
    const Row& at(int row) const { return rows[row - 1]; }
};

// The main window as the lists see it: settable state, and a record of what they did to it.
class FakeListHost : public store::MessageListHost {
public:
    QString folder;
    QString profile = "Default";
    bool running = false;
    bool starting = false;
    QString onScreen = "Mail In";
    store::MessageViewFilter filter;
    std::optional<double> mailInDays;
    std::optional<double> mailOutDays;

    // What happened, in order: "status:<text>", "wait:1", "buttons:0", "welcome:<list>",
    // "click:<list>:<row>", "arrange".
    QStringList calls;

    QString profileFolder() const override { return folder; }
    QString profileName() const override { return profile; }
    bool runInProgress() const override { return running; }
    bool loading() const override { return starting; }
    QString listOnScreen() const override { return onScreen; }
    store::MessageViewFilter viewFilter() const override { return filter; }
    std::optional<double> keepDays(const QString& list) const override {
        // Any name other than "Mail In" gets the Mail Out value; an unset optional means the test
        // gave no limit.
        return list == "Mail In" ? mailInDays : mailOutDays;
    }
    void UpdateStatus(const QString& text) override { calls.append("status:" + text); }
    void setWaitPointer(bool waiting) override {
        calls.append(QStringLiteral("wait:%1").arg(waiting));
    }
    void setMessageButtons(bool enabled) override {
        calls.append(QStringLiteral("buttons:%1").arg(enabled));
    }
    void showWelcomePage(const QString& list) override { calls.append("welcome:" + list); }
    void clickRow(const QString& list, int row) override {
        calls.append(QStringLiteral("click:%1:%2").arg(list).arg(row));
    }
    void ArrangePanes() override { calls.append("arrange"); }

    // The calls that change what is on screen: tool bar, previews, clicks.
    QStringList screenCalls() const {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith("buttons:") || c.startsWith("welcome:") || c.startsWith("click:"))
                out.append(c);
        return out;
    }
};

} // namespace testing_support
