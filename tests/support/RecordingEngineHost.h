#pragma once
// EngineHost double: records what the engine shows and answers option values, the mailbox list
// and the profile folder from plain fields the test fills.

#include "engine/EngineHost.h"
#include "store/MessageRecord.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <functional>

namespace testing_support {

class RecordingEngineHost : public engine::EngineHost {
public:
    QStringList statuses; // every UpdateStatus text, in order
    QStringList events;   // every other call that changes something, as a short text
    bool windowVisible = false;
    int barMax = 1000;
    QList<int> barValues; // every value set on the bar
    bool stopEnabled = false;

    QMap<QPair<QString, int>, QString> options; // optionValue answers
    QStringList mailboxes;                      // the mailbox list's names
    std::vector<core::FilterRecord> filters;    // the filter list's rows
    QString profileDir;

    struct AddedRow {
        QString listName;
        store::MessageRecord record;
    };
    QList<AddedRow> addedRows; // every AddToList, in order

    // The last status text, or an empty text when none was shown.
    QString lastStatus() const { return statuses.isEmpty() ? QString() : statuses.last(); }
    // The last status text of a pickup's message loop, whatever the outbox send said after it.
    QString downloadStatus() const {
        for (auto it = statuses.crbegin(); it != statuses.crend(); ++it)
            if (it->startsWith(QLatin1String("Download complete"))) return *it;
        return {};
    }
    void setOption(const QString& name, int index, const QString& value) {
        options[{name, index}] = value;
    }

    void UpdateStatus(const QString& text) override { statuses.append(text); }
    void showProgressWindow() override {
        events.append(QStringLiteral("show progress"));
        windowVisible = true;
    }
    bool progressWindowVisible() override { return windowVisible; }
    int progressBarMax() override { return barMax; }
    void setProgressBarValue(int value) override { barValues.append(value); }
    void closeProgressWindowLater() override { events.append(QStringLiteral("close later")); }
    void setStopEnabled(bool enabled) override {
        events.append(enabled ? QStringLiteral("stop on") : QStringLiteral("stop off"));
        stopEnabled = enabled;
    }
    QString optionValue(const QString& name, int index) override {
        return options.value({name, index});
    }
    bool isMailboxListed(const QString& mailbox) override { return mailboxes.contains(mailbox); }
    std::vector<core::FilterRecord> filterRows() override { return filters; }
    QString profileFolder() override { return profileDir; }
    void AddToList(const store::MessageRecord& record, const QString& listName) override {
        addedRows.append({listName, record});
    }
    void startWelcomeTimer() override { events.append(QStringLiteral("welcome timer")); }
    // Records "purge <list>" and then runs onPurge, where a test may do the purge itself.
    void purgeList(const QString& listName) override {
        events.append(QStringLiteral("purge ") + listName);
        if (onPurge) onPurge(listName);
    }
    bool hasPendingMarks(const QString& listName) override {
        return pendingMarks.contains(listName);
    }

    QStringList pendingMarks; // the lists hasPendingMarks answers true for
    std::function<void(const QString& listName)> onPurge;
};

} // namespace testing_support
