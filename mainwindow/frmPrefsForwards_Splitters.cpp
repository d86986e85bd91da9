// The splitters of "Mail Out" (imgSplitter1) and "Mail In" (imgSplitter2): a press shows the
// strip's drag bar, the bar follows the mouse, and the release places the strip and lays the
// window out.
#include "mainwindow/PaneAdapter.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Twips.h"

namespace mainwindow {

namespace {

// The bar over the strip, half its height, a little shorter than it, shown.
void startDrag(const Image& strip, Image& bar, bool& moving) {
    const PaneBox s = boxOf(*strip.widget());
    place(*bar.widget(), {s.Left, s.Top, s.Width - 20, s.Height / 2});
    bar.setVisible(true);
    bar.widget()->raise();
    moving = true;
}

void followMouse(const QWidget& window, const Image& strip, Image& bar, bool moving, float Y) {
    if (!moving) return;
    const float outerHeight = float(platform::pixelsToTwips(window.frameGeometry().height()));
    placeTop(*bar.widget(), DragBarTop(boxOf(*strip.widget()).Top, Y, outerHeight));
}

} // namespace

void frmPrefsForwards::ConnectSplitters() {
    connect(&imgSplitter1, &Image::mouseDown, this,
            [this](int b, int s, double x, double y) { imgSplitter1_MouseDown(b, s, x, y); });
    connect(&imgSplitter1, &Image::mouseMove, this,
            [this](int b, int s, double x, double y) { imgSplitter1_MouseMove(b, s, x, y); });
    connect(&imgSplitter1, &Image::mouseUp, this,
            [this](int b, int s, double x, double y) { imgSplitter1_MouseUp(b, s, x, y); });
    connect(&imgSplitter2, &Image::mouseDown, this,
            [this](int b, int s, double x, double y) { imgSplitter2_MouseDown(b, s, x, y); });
    connect(&imgSplitter2, &Image::mouseMove, this,
            [this](int b, int s, double x, double y) { imgSplitter2_MouseMove(b, s, x, y); });
    connect(&imgSplitter2, &Image::mouseUp, this,
            [this](int b, int s, double x, double y) { imgSplitter2_MouseUp(b, s, x, y); });
}

void frmPrefsForwards::imgSplitter1_MouseDown(int, int, float, float) {
    startDrag(imgSplitter1, picSplitter1, bSplitter1Moving);
}

void frmPrefsForwards::imgSplitter1_MouseMove(int, int, float, float Y) {
    followMouse(*this, imgSplitter1, picSplitter1, bSplitter1Moving, Y);
}

void frmPrefsForwards::imgSplitter1_MouseUp(int, int, float, float) {
    drop(picSplitter1, bSplitter1Moving, &frmPrefsForwards::SizeControls1);
}

void frmPrefsForwards::imgSplitter2_MouseDown(int, int, float, float) {
    startDrag(imgSplitter2, picSplitter2, bSplitter2Moving);
}

void frmPrefsForwards::imgSplitter2_MouseMove(int, int, float, float Y) {
    followMouse(*this, imgSplitter2, picSplitter2, bSplitter2Moving, Y);
}

void frmPrefsForwards::imgSplitter2_MouseUp(int, int, float, float) {
    drop(picSplitter2, bSplitter2Moving, &frmPrefsForwards::SizeControls2);
}

void frmPrefsForwards::SizeControls1(float& Y) {
    placeSplitter(imgSplitter1, Y);
}

void frmPrefsForwards::SizeControls2(float& Y) {
    placeSplitter(imgSplitter2, Y);
}

// The strip placed where the bar was, through its placing method; the bar hidden.
void frmPrefsForwards::drop(Image& bar, bool& moving, void (frmPrefsForwards::*size)(float&)) {
    float top = boxOf(*bar.widget()).Top;
    (this->*size)(top);
    bar.setVisible(false);
    moving = false;
}

void frmPrefsForwards::placeSplitter(Image& strip, float& Y) {
    Y = SplitterDropTop(Y, float(platform::pixelsToTwips(height())));
    placeTop(*strip.widget(), Y);
    ArrangePanes();
}

} // namespace mainwindow
