#include "composer/ComposerLayout.h"

namespace composer {

namespace {

// A size that comes out negative fails to apply, and the control keeps the one it had.
void setSize(double& size, double value) {
    if (value >= 0) size = value;
}

} // namespace

void SizeForm(ComposerLayout& l, const ClientArea& client, bool hasAttachText, bool htmlMode) {
    setSize(l.Frame1.Width, client.ScaleWidth);
    l.Frame1.Top = l.CoolBar1.Top + l.CoolBar1.Height + 50;
    setSize(l.txtTo.Width, client.ScaleWidth - (l.txtTo.Left + 50));
    setSize(l.txtCc.Width, l.txtTo.Width / 2 - l.Label7.Width);
    l.Label7.Left = l.txtCc.Left + l.txtCc.Width + 100;
    l.txtBcc.Left = l.Label7.Left + l.Label7.Width + 100;
    // The right edges of Bcc and To line up.
    setSize(l.txtBcc.Width, l.txtTo.Left + l.txtTo.Width - l.txtBcc.Left);
    setSize(l.txtSubject.Width, client.ScaleWidth - (l.txtSubject.Left + 50));
    if (hasAttachText) {
        setSize(l.Frame1.Height, l.txtAttach.Top + l.txtAttach.Height + 50);
        setSize(l.txtAttach.Width, client.ScaleWidth - (l.txtAttach.Left + 50));
        l.attachShown = true;
    } else {
        l.attachShown = false;
        // The panel ends above the attachment row.
        setSize(l.Frame1.Height, l.txtAttach.Top);
    }
    l.tbEdit.Top = l.Frame1.Top + l.Frame1.Height;
    setSize(l.tbEdit.Width, client.ScaleWidth);
    l.DHTMLEdit1.Left = client.ScaleLeft;
    setSize(l.DHTMLEdit1.Width, client.ScaleWidth);
    l.tbEditShown = htmlMode;
    l.DHTMLEdit1.Top = htmlMode ? l.tbEdit.Top + l.tbEdit.Height : l.Frame1.Top + l.Frame1.Height;
    setSize(l.DHTMLEdit1.Height, client.ScaleHeight - l.DHTMLEdit1.Top);
}

} // namespace composer
