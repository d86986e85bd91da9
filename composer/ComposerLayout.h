#pragma once
// The composer's layout as a pure function on twips: where the header boxes, the formatting bar
// and the editor go for a client area of a given size. The window applies the result to its
// widgets.

namespace composer {

// A control's place and size in twips; the header boxes' places are relative to Frame1.
struct TwipsRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// The places the layout reads and sets, at their design values.
struct ComposerLayout {
    TwipsRect CoolBar1{0, 120, 17175, 840};
    TwipsRect Frame1{0, 0, 14400, 1080};
    TwipsRect txtTo{4440, 0, 9910, 285};
    TwipsRect txtCc{4440, 360, 4550, 285};
    TwipsRect Label7{9090, 360, 405, 195};
    TwipsRect txtBcc{9595, 360, 4755, 285};
    TwipsRect txtSubject{960, 720, 13390, 285};
    TwipsRect txtAttach{960, 1080, 13390, 285};
    TwipsRect tbEdit{120, 0, 14400, 390};
    TwipsRect DHTMLEdit1{0, 0, 14400, 6000};
    // txtAttach and Label5 are shown; tbEdit is shown.
    bool attachShown = false;
    bool tbEditShown = true;
};

// The window's client metrics, in twips.
struct ClientArea {
    double ScaleLeft = 0;
    double ScaleWidth = 0;
    double ScaleHeight = 0;
};

// Lays the window out: the header boxes stretch to the client width, the attachment row shows
// when `hasAttachText`, the formatting bar shows in HTML mode and the editor fills the rest. A
// width or height that comes out negative is not applied: the control keeps its size.
void SizeForm(ComposerLayout& layout, const ClientArea& client, bool hasAttachText, bool htmlMode);

} // namespace composer
