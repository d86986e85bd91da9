#pragma once
// A main window for the profile load with no widgets: option controls that run their handler on
// a change of value and only then (recorded by name, as "PAct_Click(0)"), list rows, and the
// entry points, each recorded in one log in call order.

#include "core/ProfileWindow.h"

#include <QMap>
#include <memory>
#include <vector>

namespace testing_support {

using platform::controls::ControlKind;
using platform::controls::ControlView;

class FakeProfileWindow;

class FakeOptionControl : public ControlView {
public:
    FakeOptionControl(FakeProfileWindow& window, const QString& name, int index, ControlKind kind,
                      const QString& value)
        : window_(window), name_(name), index_(index), kind_(kind), value_(value) {}

    QString name() const override { return name_; }
    int index() const override { return index_; }
    ControlKind kind() const override { return kind_; }
    QString valueText() const override;
    void setValueText(const QString& text) override;
    QStringList entries() const override { return entries_; }
    void appendEntry(const QString& text) override { entries_.append(text); }

    void fill(const QStringList& entries) {
        entries_ = entries;
        selected_ = -1;
    }
    int listIndex() const { return selected_; }
    // Sets the value with no handler, as another element of the group does.
    void clearSilently() { value_ = QStringLiteral("False"); }

private:
    void changed();

    FakeProfileWindow& window_;
    QString name_;
    int index_;
    ControlKind kind_;
    QString value_;
    QStringList entries_;
    int selected_ = -1;
};

class FakeProfileWindow : public core::ProfileWindow, public platform::controls::WindowView {
public:
    FakeProfileWindow();

    QString lProfile = QStringLiteral("Default");
    QList<core::MailboxRecord> mailboxes;
    QList<core::FilterRecord> filters;
    core::PickupMinutesTable minutes;
    QStringList log;

    FakeOptionControl& control(const QString& name, int index = 0) const;

    QString profileName() override { return lProfile; }
    QList<core::MailboxRecord> mailboxRows() override { return mailboxes; }
    void setMailboxRows(const QList<core::MailboxRecord>& rows) override;
    QList<core::FilterRecord> filterRows() override { return filters; }
    void setFilterRows(const QList<core::FilterRecord>& rows) override;
    platform::controls::WindowView& optionControls() override { return *this; }
    void fillOptionList(const QString& name, const QStringList& entries) override;
    core::PickupMinutesTable& PickupMinutes() override { return minutes; }
    void RebuildMailboxMenus() override { log.append(QStringLiteral("RebuildMailboxMenus")); }
    void Mailboxes_Click() override;
    void lFilters_Click() override;
    void PViewMessage_Click(int Index) override { handler("PViewMessage", Index); }
    void PSquash_Click(int Index) override { handler("PSquash", Index); }
    void PAttachments_Click(int Index) override { handler("PAttachments", Index); }
    void PShowInTray_Click(int Index) override { handler("PShowInTray", Index); }
    void ShowList(const QString& listName) override {
        log.append(QStringLiteral("ShowList(%1)").arg(listName));
    }
    void UpdateDeleteDaysLabels() override { log.append(QStringLiteral("UpdateDeleteDaysLabels")); }

    QList<ControlView*> controlViews() const override;

    // Runs `name`_Click(index), as the control's change does.
    void handler(const QString& name, int index) {
        log.append(QStringLiteral("%1_Click(%2)").arg(name).arg(index));
    }
    // Option buttons of `name` other than `except`, cleared with no handler.
    void clearGroup(const QString& name, const FakeOptionControl* except);

private:
    std::vector<std::unique_ptr<FakeOptionControl>> controls_;
};

} // namespace testing_support
