#pragma once
// EngineHost double: records what the engine shows and answers option values, the mailbox list
// and the folders from plain fields the test fills.

#include "engine/EngineHost.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <functional>

namespace testing_support {

class RecordingEngineHost : public engine::EngineHost {
public:
    QStringList statuses;    // every UpdateStatus text, in order
    QStringList events;      // every other call, as a short text ("show", "stop on", ...)
    QStringList viewedFiles; // viewTextFile paths
    bool windowVisible = false;
    int barMax = 1000;
    QList<int> barValues; // every value set on the bar
    bool stopEnabled = false;
    int pumps = 0;
    std::function<void()> onPump; // runs inside every pumpEvents (a click during a run)

    QMap<QPair<QString, int>, QString> options; // optionValue answers
    QStringList mailboxes;                      // the mailbox list's names
    QString programDir;
    QString profileDir;

    // The last status text, or an empty text when none was shown.
    QString lastStatus() const { return statuses.isEmpty() ? QString() : statuses.last(); }
    void setOption(const QString& name, int index, const QString& value) {
        options[{name, index}] = value;
    }

    void UpdateStatus(const QString& text) override { statuses.append(text); }
    void showProgressWindow() override;
    bool progressWindowVisible() override { return windowVisible; }
    int progressBarMax() override { return barMax; }
    void setProgressBarValue(int value) override { barValues.append(value); }
    void closeProgressWindowLater() override { events.append(QStringLiteral("close later")); }
    void setStopEnabled(bool enabled) override;
    void pumpEvents() override;
    void viewTextFile(const QString& path) override { viewedFiles.append(path); }
    QString optionValue(const QString& name, int index) override {
        return options.value({name, index});
    }
    bool isMailboxListed(const QString& mailbox) override { return mailboxes.contains(mailbox); }
    QString programFolder() override { return programDir; }
    QString profileFolder() override { return profileDir; }
    void startWelcomeTimer() override { events.append(QStringLiteral("welcome timer")); }
};

} // namespace testing_support
