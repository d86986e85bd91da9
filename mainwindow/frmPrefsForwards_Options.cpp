// Handlers that keep the controls beside the options in step with them. Each reads the element
// it needs by its fixed index, whichever element raised it.
#include "mainwindow/frmPrefsForwards.h"

#include "platform/page/WebPageView.h"

namespace mainwindow {

namespace {

// A day list in use has the window background; one out of use the button face.
void showDayList(ComboBox& days, Label& unit, bool inUse) {
    unit.setEnabled(inUse);
    days.setEnabled(inUse);
    days.setUsableBackground(inUse);
}

QString dayUnit(const QString& days) {
    if (days == u"0") return QStringLiteral("Days (delete immediately)");
    if (days == u"1") return QStringLiteral("Day");
    return QStringLiteral("Days");
}

} // namespace

void frmPrefsForwards::PAttachments_Click(int) {
    Options.setEnabled(PAttachments[0].value() == CheckBox::Checked);
}

void frmPrefsForwards::PSquash_Click(int) {
    Command3.setEnabled(PSquash[0].value() == CheckBox::Checked);
}

void frmPrefsForwards::PDelete_Click(int) {
    showDayList(PCboDeleteDays[0], Label1, PDelete[1].value());
}

void frmPrefsForwards::PRDelete_Click(int) {
    showDayList(PCboRDeleteDays[0], Label5, PRDelete[1].value());
}

void frmPrefsForwards::PCboDeleteDays_Click(int) {
    UpdateDeleteDaysLabels();
}

void frmPrefsForwards::PCboDeleteDays_Validate(int, bool&) {
    UpdateDeleteDaysLabels();
}

void frmPrefsForwards::PCboRDeleteDays_Click(int) {
    UpdateDeleteDaysLabels();
}

void frmPrefsForwards::PCboRDeleteDays_Validate(int, bool&) {
    UpdateDeleteDaysLabels();
}

void frmPrefsForwards::UpdateDeleteDaysLabels() {
    Label1.setCaption(dayUnit(PCboDeleteDays[0].text()));
    Label5.setCaption(dayUnit(PCboRDeleteDays[0].text()));
}

void frmPrefsForwards::PViewMessage_Click(int) {
    const bool shown = PViewMessage[0].value() != CheckBox::Unchecked;
    for (Control* part :
         std::initializer_list<Control*>{&imgSplitter1, &imgSplitter2, &mPrint, &mPrint1})
        part->setVisible(shown);
    // The box belongs to the message tabs: a profile loaded on another tab must not show it.
    const QString tab = TabStrip1.selectedCaption();
    PViewDetails[0].setVisible(shown && (tab == u"Mail In" || tab == u"Mail Out"));
    Viewer1->setVisible(shown);
    Viewer2->setVisible(shown);
    ArrangePanes();
}

void frmPrefsForwards::PViewDetails_Click(int) {
    const QString caption = TabStrip1.selectedCaption();
    ListView* list = caption == u"Mail In"    ? &ListView2
                     : caption == u"Mail Out" ? &ListView1
                                              : nullptr;
    if (!list) return;
    ListItem* row = list->selectedItem();
    if (!row) return;
    // One row-click procedure previews the rows of both lists.
    ListView2_ItemClick(row);
}

} // namespace mainwindow
