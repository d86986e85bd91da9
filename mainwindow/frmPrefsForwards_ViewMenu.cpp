// The View menu of the two message lists: the toggles that choose the rows they show, the
// view-options pictures that pop it up and light up under the mouse, and the print pictures.
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

void frmPrefsForwards::ConnectViewMenu() {
    // Moves without a pressed button reach the pictures too: they light up on hover.
    for (Image* view : {&mView, &mView1})
        view->widget()->setMouseTracking(true);
    connect(&mView, &Image::mouseMove, this,
            [this](int b, int s, double x, double y) { mView_MouseMove(b, s, x, y); });
    connect(&mView1, &Image::mouseMove, this,
            [this](int b, int s, double x, double y) { mView1_MouseMove(b, s, x, y); });
    connect(&ListView1, &ListView::mouseMove, this,
            [this](int b, int s, double x, double y) { ListView1_MouseMove(b, s, x, y); });
    connect(&ListView2, &ListView::mouseMove, this,
            [this](int b, int s, double x, double y) { ListView2_MouseMove(b, s, x, y); });
}

void frmPrefsForwards::ToggleView(MenuItem& toggle) {
    toggle.setChecked(!toggle.checked());
    mnuMessageRefresh_Click();
}

void frmPrefsForwards::mnuViewHeld_Click() {
    ToggleView(mnuViewHeld);
}

void frmPrefsForwards::mnuViewForwarded_Click() {
    ToggleView(mnuViewForwarded);
}

void frmPrefsForwards::mnuViewSent_Click() {
    ToggleView(mnuViewSent);
}

void frmPrefsForwards::mnuViewOutbox_Click() {
    ToggleView(mnuViewOutbox);
}

void frmPrefsForwards::mnuViewDrafts_Click() {
    ToggleView(mnuViewDrafts);
}

void frmPrefsForwards::mnuViewAccountsSub_Click(int Index) {
    if (mnuViewAccountsSub.contains(Index)) ToggleView(mnuViewAccountsSub[Index]);
}

void frmPrefsForwards::ShowViewMenu(bool mailIn) {
    for (MenuItem* mailInToggle : {&mnuViewForwarded, &mnuViewHeld})
        mailInToggle->setVisible(mailIn);
    for (MenuItem* mailOutToggle : {&mnuViewSent, &mnuViewOutbox, &mnuViewDrafts})
        mailOutToggle->setVisible(!mailIn);
    mnuView.popup();
}

void frmPrefsForwards::mView_Click() {
    ShowViewMenu(true);
}

void frmPrefsForwards::mView1_Click() {
    ShowViewMenu(false);
}

void frmPrefsForwards::mView_MouseMove(int, int, float, float) {
    if (bViewHighlighted) return;
    bViewHighlighted = true;
    mView.setPicture(CameraYellow.picture());
}

void frmPrefsForwards::mView1_MouseMove(int, int, float, float) {
    if (bView1Highlighted) return;
    bView1Highlighted = true;
    mView1.setPicture(CameraYellow.picture());
}

void frmPrefsForwards::ListView1_MouseMove(int, int, float, float) {
    if (!bView1Highlighted) return;
    bView1Highlighted = false;
    mView1.setPicture(CameraGrey.picture());
}

void frmPrefsForwards::ListView2_MouseMove(int, int, float, float) {
    if (!bViewHighlighted) return;
    bViewHighlighted = false;
    mView.setPicture(CameraGrey.picture());
}

void frmPrefsForwards::PrintPreview(platform::BrowserView& viewer) {
    // The welcome page stands in for an empty list: there is no message to print.
    if (viewer.locationUrl().contains(QStringLiteral("welcome.htm"), Qt::CaseInsensitive)) return;
    viewer.print();
}

void frmPrefsForwards::mPrint_Click() {
    PrintPreview(*Viewer2);
}

void frmPrefsForwards::mPrint1_Click() {
    PrintPreview(*Viewer1);
}

} // namespace mainwindow
