#include "mainwindow/PaneLayout.h"

#include <algorithm>

namespace mainwindow {

namespace {

// A control takes any Left and Top but rejects a negative size, which then stays as it was.
void setWidth(PaneBox& box, float width) {
    if (width >= 0) box.Width = width;
}

void setHeight(PaneBox& box, float height) {
    if (height >= 0) box.Height = height;
}

// The explicit guards: a value is applied only when above 0.
void setIfPositive(float& field, float value) {
    if (value > 0) field = value;
}

float bottomOf(const PaneBox& box) {
    return box.Top + box.Height;
}

// Frames stacked down a page: `next` goes to `spread` when `above` ends more than 100 twips
// before it, otherwise 100 under `above`. Equal values stack.
float stackedTop(const PaneBox& above, float spread) {
    return bottomOf(above) < spread - 100 ? spread : bottomOf(above) + 100;
}

// ---- Vertical half

void mailboxesHeights(PaneGeometry& g, float PH) {
    setHeight(g.Frame5, PH - g.Frame5.Top - 100);
    setHeight(g.Mailboxes, g.Frame5.Height - g.Mailboxes.Top - 100);
    g.Advanced.Top = bottomOf(g.Mailboxes) - g.Advanced.Height;
}

void formatTops(PaneGeometry& g, float PH) {
    // 4.6 twelfths, worked out in double precision and kept as a single.
    const float squashSpread = float(double(PH) * 4.6 / 12);
    g.FSquash.Top = bottomOf(g.FMime) < PH * 4 / 12 - 100 ? squashSpread : bottomOf(g.FMime) + 100;
    g.FAttachments.Top = stackedTop(g.FSquash, PH * 8 / 12);
}

void loggingTops(PaneGeometry& g, float PH) {
    g.Frame8.Top = stackedTop(g.Frame4, PH / 3);
    g.Frame2.Top = stackedTop(g.Frame8, PH * 2 / 3);
}

void filtersHeights(PaneGeometry& g, float PH) {
    setHeight(g.Frame12, PH - 50);
    setHeight(g.lFilters, PH - g.lFilters.Top - 150);
    g.Command11.Top = bottomOf(g.lFilters) - g.Command11.Height;
}

void miscTops(PaneGeometry& g, float PH) {
    g.Frame9.Top = stackedTop(g.Frame7, PH * 3 / 12);
    g.Frame10.Top = stackedTop(g.Frame9, PH * 8 / 12);
}

// The list ends at the page's bottom, or at the splitter with the preview under it. A preview
// with no room keeps its height, and the splitter moves up 100 twips for the next pass.
void messageHeights(MessagePane& p, float PH, bool previewOn) {
    if (!previewOn) {
        setHeight(p.list, PH - p.list.Top);
        return;
    }
    setHeight(p.list, p.strip.Top - p.list.Top);
    p.bar.Left = p.list.Left;
    setWidth(p.bar, p.list.Width);
    p.strip.Left = p.list.Left;
    setWidth(p.strip, p.list.Width);
    p.preview.Left = p.list.Left;
    p.preview.Top = p.strip.Top + 50;
    if (PH - p.preview.Top > 0)
        p.preview.Height = PH - p.preview.Top;
    else
        p.strip.Top = bottomOf(p.list) - 100;
}

void pageHeights(PaneGeometry& g, int i, float PH, bool previewOn) {
    switch (i) {
    case 0:
        mailboxesHeights(g, PH);
        break;
    case 1:
        formatTops(g, PH);
        break;
    case 2:
        loggingTops(g, PH);
        break;
    case 3:
        filtersHeights(g, PH);
        break;
    case 4:
        miscTops(g, PH);
        break;
    case 5:
        messageHeights(g.MailIn, PH, previewOn);
        break;
    case 6:
        messageHeights(g.MailOut, PH, previewOn);
        break;
    }
}

void verticalHalf(const PaneInputs& in, PaneGeometry& g) {
    const float BH = g.Command2.Height;
    if (!(in.StatusBarTop - BH - 50 > 0)) return;
    g.PViewMessage.Top = in.StatusBarTop - g.PViewMessage.Height - 50;
    g.PViewDetails.Top = g.PViewMessage.Top;
    const float R = in.ScaleHeight - in.StatusBarHeight - BH - 50;
    for (PaneBox* button : {&g.Command2, &g.Command4, &g.Command10, &g.Command12})
        button->Top = R;
    setHeight(g.TabStrip1, R - 50);
    const float CH = g.TabStrip1.Height - in.TabRowHeight;
    for (int i = 0; i < 7; ++i) {
        setHeight(g.Frame1[i], CH - g.Frame1[i].Top - 50);
        pageHeights(g, i, g.Frame1[i].Height, in.PreviewOn);
    }
    setHeight(g.Frame3, CH - g.Frame3.Top);
}

// ---- Horizontal half

// The gap between a message pane and the pictures in the strip to its right.
constexpr float kPictureGap = 60;

// A picture sits in the strip right of the pane it belongs to, level with the pane's bottom: laid
// over the pane it would hide the rows or text under it and take their clicks.
void placePicture(PaneBox& picture, const PaneBox& pane) {
    picture.Left = pane.Left + pane.Width + kPictureGap;
    picture.Top = bottomOf(pane) - picture.Height;
}

// The list's width on its page: to the page's right edge less the strip for the pictures.
float listWidth(const MessagePane& p, const PaneBox& page) {
    const float pictures = std::max(p.view.Width, p.print.Width) + kPictureGap;
    return page.Width - p.list.Left - 50 - pictures;
}

float subjectWidth(const MessagePane& p) {
    const auto& c = p.columns;
    return p.list.Width - (c[0] + c[1] + c[2] + c[3] + c[5]) - 58;
}

void messageWidths(PaneGeometry& g) {
    setWidth(g.MailOut.list, listWidth(g.MailOut, g.Frame1[6]));
    setWidth(g.MailIn.list, listWidth(g.MailIn, g.Frame1[5]));
    placePicture(g.MailIn.view, g.MailIn.list);
    placePicture(g.MailOut.view, g.MailOut.list);
    setWidth(g.MailIn.preview, g.MailIn.list.Width);
    setWidth(g.MailOut.preview, g.MailOut.list.Width);
    placePicture(g.MailIn.print, g.MailIn.preview);
    placePicture(g.MailOut.print, g.MailOut.preview);
    // The hidden key column closes, and "Subject" takes what the other columns leave; both
    // widths are worked out before either is applied.
    g.MailOut.columns[6] = 0;
    g.MailIn.columns[6] = 0;
    const float outSubject = subjectWidth(g.MailOut);
    const float inSubject = subjectWidth(g.MailIn);
    setIfPositive(g.MailOut.columns[4], outSubject);
    setIfPositive(g.MailIn.columns[4], inSubject);
}

void bottomRowLefts(PaneGeometry& g) {
    g.Command4.Left = g.TabStrip1.Width - g.Command4.Width;
    g.Command2.Left = g.Command4.Left - g.Command2.Width - 50;
    g.Command10.Left = g.Command2.Left - g.Command10.Width - 50;
}

void mailboxesWidths(PaneGeometry& g) {
    setWidth(g.Frame5, g.Frame1[0].Width - g.Frame5.Left - 50);
    g.Command5.Left = g.Frame5.Width - g.Command5.Width - 150;
    for (PaneBox* button : {&g.Command6, &g.Command7, &g.Advanced})
        button->Left = g.Command5.Left;
    setIfPositive(g.Mailboxes.Width, g.Frame5.Width - g.Mailboxes.Left - g.Command5.Width - 300);
    setIfPositive(g.MailboxesColumns[1], g.Mailboxes.Width - g.MailboxesColumns[0] - 26);
}

void loggingWidths(PaneGeometry& g) {
    const float PW = g.Frame1[2].Width;
    setWidth(g.Frame4, PW - g.Frame4.Left - 50);
    setWidth(g.Frame8, g.Frame4.Width);
    setWidth(g.Frame2, g.Frame4.Width);
    g.PDelete1.Left = PW * 6 / 12;
    g.PCboDeleteDays.Left = g.PDelete1.Left + g.PDelete1.Width;
    g.Label1.Left = g.PCboDeleteDays.Left + g.PCboDeleteDays.Width + 150;
    g.PRDelete2.Left = g.PDelete2.Left;
    g.PCboRDeleteDays.Left = g.PCboDeleteDays.Left;
    g.PRDelete1.Left = g.PDelete1.Left;
    // Designed wider than its twin above, it would reach under the box it sits before.
    g.PRDelete1.Width = g.PDelete1.Width;
    g.Label5.Left = g.Label1.Left;
    g.PUndelivered0.Left = PW * 6 / 12;
    g.PUndelivered1.Left = PW * 9 / 12;
    g.Label4.Left = g.PUndelivered0.Left - g.Label4.Width - 200;
}

void filtersWidths(PaneGeometry& g) {
    setWidth(g.Frame12, g.Frame1[3].Width - g.Frame12.Left - 50);
    g.Command13.Left = g.Frame12.Width - g.Command13.Width - 150;
    for (PaneBox* button : {&g.Command11, &g.Command14, &g.Command15})
        button->Left = g.Command13.Left;
    setWidth(g.lFilters, g.Command13.Left - g.lFilters.Left - 150);
    const auto& c = g.lFiltersColumns;
    setIfPositive(g.lFiltersColumns[2], g.lFilters.Width - c[0] - c[1] - 26);
}

void formatWidths(PaneGeometry& g) {
    const float PW = g.Frame1[1].Width;
    setWidth(g.FMime, PW - g.FMime.Left - 50);
    setWidth(g.FAttachments, g.FMime.Width);
    setWidth(g.FSquash, g.FMime.Width);
    g.PMime1.Left = PW / 3;
    g.PMime2.Left = PW * 2 / 3;
    g.Command3.Left = g.PMime2.Left;
    g.Quarantine.Left = g.PMime2.Left;
    g.Options.Left = g.PMime2.Left - g.Quarantine.Width - 150;
    g.Command9.Left = g.PMime2.Left;
}

void miscWidths(PaneGeometry& g) {
    const float PW = g.Frame1[4].Width;
    setWidth(g.Frame7, PW - g.Frame7.Left - 50);
    setWidth(g.Frame9, g.Frame7.Width);
    setWidth(g.Frame10, g.Frame7.Width);
    g.PCboRun.Left = PW * 4 / 12;
    g.Label9.Left = g.PCboRun.Left - g.Label9.Width - 200;
    g.PAct.Left = PW * 8 / 12;
}

void horizontalHalf(const PaneInputs& in, PaneGeometry& g) {
    setWidth(g.TabStrip1, in.ScaleWidth - g.TabStrip1.Left);
    for (PaneBox& page : g.Frame1)
        setIfPositive(page.Width, g.TabStrip1.Width - page.Left - 100);
    messageWidths(g);
    bottomRowLefts(g);
    mailboxesWidths(g);
    loggingWidths(g);
    filtersWidths(g);
    formatWidths(g);
    miscWidths(g);
}

} // namespace

PaneGeometry ArrangePanes(const PaneInputs& in, PaneGeometry g) {
    verticalHalf(in, g);
    horizontalHalf(in, g);
    return g;
}

float DragBarTop(float stripTop, float y, float outerHeight) {
    const float p = stripTop + y;
    if (p < 500) return 500;
    if (p > outerHeight - 500) return outerHeight - 500;
    return p;
}

float SplitterDropTop(float y, float innerHeight) {
    if (y < 1500) y = 1500;
    if (y > innerHeight - 1500) y = innerHeight - 1500;
    return y;
}

} // namespace mainwindow
