#pragma once
// "Advanced options for Filter '<name>'": what a filter does with a message it selects (act on a
// match or on a non-match, forward or not, stop later filters and decide on removal from the
// server, reply automatically). OK rewrites the filter's whole options record in the main
// window's filter list; Cancel and closing the window store nothing.
//
// The dialog is bound at Initalise to the filter then selected in the main window and to the
// forwarding values of the window that opened it, so OK stores into that filter whatever is
// selected meanwhile; a filter that is gone by then is reported and nothing is stored.

#include "core/FilterOptions.h"
#include "filters/FiltersHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>
#include <optional>

namespace filters {

using namespace platform::controls;

// The options fields owned by the filter setup dialog: its address boxes as typed and its
// ANY/ALL choice ("ALL (ticked) rules met" selected).
struct ForwardValues {
    QString to;
    QString cc;
    QString bcc;
    bool allRules = false;
};

class frmFilters : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the dialog; `owner` is its owner window (may be null).
    frmFilters(FiltersHost& host, QWidget* owner);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"}; // "If filter is: "
    ControlArray<OptionButton> Matched{Controls, "Matched", {0, 1}};
    Frame Frame2{Controls, "Frame2"}; // "Then:"
    ControlArray<OptionButton> DoForward{Controls, "DoForward", {0, 1}};
    Frame Frame3{Controls, "Frame3"}; // "And then: "
    CheckBox StopFilter{Controls, "StopFilter"};
    ControlArray<OptionButton> Remove{Controls, "Remove", {0, 1}};
    Frame Frame4{Controls, "Frame4"}; // "And also: "
    CheckBox Reply{Controls, "Reply"};
    Label Label1{Controls, "Label1"}; // "File:"
    TextBox MessageFile{Controls, "MessageFile"};
    CommandButton Command6{Controls, "Command6"}; // "Browse"
    Label Label2{Controls, "Label2"};             // "From:"
    TextBox aFrom{Controls, "aFrom"};
    CommandButton Command3{Controls, "Command3"}; // "OK"
    CommandButton Command4{Controls, "Command4"}; // "Cancel"
    CommandButton Command5{Controls, "Command5"}; // "Help"

    // Binds the dialog to the filter selected in the main window and to `values`, fills the
    // controls from its options and sets the caption; with no filter selected the dialog keeps
    // its design state and OK stores nothing.
    void Initalise(const ForwardValues& values);
    // The filter the dialog is bound to.
    const std::optional<QString>& filterName() const { return filter_; }

    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void MessageFile_LostFocus();
    void Reply_Click();
    void StopFilter_Click();

private:
    void SetTexts();
    void Arrange();
    void ShowOptions(core::FilterOptions options);
    // False when the bound filter is no longer in the list.
    bool SaveFilterOptions();

    FiltersHost& host_;
    std::optional<QString> filter_;
    ForwardValues values_;
};

} // namespace filters
