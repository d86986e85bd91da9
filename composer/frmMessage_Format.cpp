// The composer's start, layout and format: Form_Load, SizeForm, the HTML/Text format and the
// Document Details switch.
#include "composer/frmMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "store/HtmlToText.h"

namespace composer {

namespace {

// The mark of the chosen format in the Format drop-down.
const QChar kMark(0x2022);
// These are the 1-based positions of the Format button's menu entries and also the values
// FormatDisplay takes, so a clicked entry number can be passed on as it is.
constexpr int kHtml = 1;
constexpr int kText = 2;

// The rectangle is in twips, but topOffset is in pixels and is added after the conversion.
void place(QWidget* widget, const TwipsRect& r, int topOffset = 0) {
    widget->setGeometry(platform::twipsToPixels(r.Left), platform::twipsToPixels(r.Top) + topOffset,
                        platform::twipsToPixels(r.Width), platform::twipsToPixels(r.Height));
}

} // namespace

void frmMessage::Form_Load() {
    MessageIdSaved.clear();
    bChanged = false;
    bLoaded = false;
    // FontCombo_Click finds the name by list index, so this list and the box must keep the same
    // order. The last entry names no font: it opens the editor's font dialog.
    FontNames = {QStringLiteral("Times New Roman"), QStringLiteral("Arial"),
                 QStringLiteral("Tahoma"),          QStringLiteral("Courier"),
                 QStringLiteral("Verdana"),         QStringLiteral("Wingdings"),
                 QStringLiteral("More Fonts...")};
    FontSizes.clear();
    // The sizes run from 1 to 7, the range the two size buttons of tlb2 stay in: they go up only
    // from 6 or less and down only from 2 or more.
    for (int size = 1; size <= 7; ++size)
        FontSizes.append(QString::number(size));
    FontCombo.clear();
    for (const QString& name : FontNames)
        FontCombo.addItem(name);
    // Its click is ignored while the window is loading.
    FontCombo.setListIndex(0);
    FontSizeCombo.clear();
    for (const QString& size : FontSizes)
        FontSizeCombo.addItem(size);
    FontSizeCombo.setListIndex(0);
    InitToolbarCommandMaps();
    bLoaded = true;
}

void frmMessage::Form_Resize() {
    SizeForm();
}

// The menu bar's height is taken off here because the layout counts from below it; ApplyLayout
// adds it back as the top offset.
ClientArea frmMessage::clientArea() const {
    return {0, double(platform::pixelsToTwips(width())),
            double(platform::pixelsToTwips(height() - menuBarHeight()))};
}

// The layout depends on whether there is attachment text and on the format, so this must run again
// after either changes. The qualified call is needed: inside the class the plain name means this
// method.
void frmMessage::SizeForm() {
    composer::SizeForm(layout_, clientArea(), !txtAttach.text().isEmpty(), IsHtmlMode());
    ApplyLayout();
}

void frmMessage::ApplyLayout() {
    const int top = menuBarHeight();
    place(CoolBar1.widget(), layout_.CoolBar1, top);
    // The toolbar fills its bar, so the bar must have its new size first; the same goes for tbEdit
    // and tlb2 below.
    tlb1.widget()->setGeometry(CoolBar1.widget()->rect());
    place(Frame1.widget(), layout_.Frame1, top);
    place(txtTo.widget(), layout_.txtTo);
    place(txtCc.widget(), layout_.txtCc);
    place(Label7.widget(), layout_.Label7);
    place(txtBcc.widget(), layout_.txtBcc);
    place(txtSubject.widget(), layout_.txtSubject);
    place(txtAttach.widget(), layout_.txtAttach);
    txtAttach.setVisible(layout_.attachShown);
    Label5.setVisible(layout_.attachShown);
    place(tbEdit.widget(), layout_.tbEdit, top);
    tlb2.widget()->setGeometry(tbEdit.widget()->rect());
    tbEdit.setVisible(layout_.tbEditShown);
    place(DHTMLEdit1.widget(), layout_.DHTMLEdit1, top);
}

// The menu texts are the only record of the format: IsHtmlMode reads the mark back from them. Both
// texts are written each time so that just one carries it; any other value changes nothing.
void frmMessage::FormatDisplay(int vFormat) {
    ToolbarButton& format = *tlb1.button(QStringLiteral("Format"));
    if (vFormat == kHtml) {
        format.setButtonMenuText(1, kMark + QStringLiteral("  HTML"));
        format.setButtonMenuText(2, QStringLiteral("   Text"));
    } else if (vFormat == kText) {
        format.setButtonMenuText(1, QStringLiteral("   HTML"));
        format.setButtonMenuText(2, kMark + QStringLiteral("  Text"));
    }
}

// Only the Text entry is looked at, so with no mark on either entry the message counts as HTML.
bool frmMessage::IsHtmlMode() const {
    return !tlb1.button(QStringLiteral("Format"))->buttonMenuText(kText).contains(kMark);
}

void frmMessage::tlb1_ButtonMenuClick(int entry) {
    const ToolbarButton& format = *tlb1.button(QStringLiteral("Format"));
    if (format.buttonMenuText(entry).contains(kMark)) return;
    if (entry == kText) {
        const QString page = DHTMLEdit1.currentDocumentPath();
        // With a path shorter than five characters there is no page to rewrite, and the format
        // changes without a question.
        if (page.size() >= 5) {
            const int answer = platform::dialogs().messageBox(
                QStringLiteral("Warning - changing to Text means you may loose much of the "
                               "formatting in the current message.\r\n\r\nAre you sure?"),
                platform::vbYesNo + platform::vbDefaultButton2 + platform::vbExclamation);
            // Any answer but Yes leaves the page, the mark and bChanged as they were.
            if (answer != platform::vbYes) return;
            // The page is written from the editor's text at every switch: the edits made since
            // an earlier switch are in it.
            platform::writeFileAtomic(page, store::CourierPage(DHTMLEdit1.bodyText()));
            LoadPage(page);
        }
    }
    bChanged = true;
    // The mark must move before SizeForm, which asks IsHtmlMode whether to lay out for HTML.
    FormatDisplay(entry);
    SizeForm();
}

void frmMessage::mnuEditViewDetails_Click() {
    // The editor holds the state; the menu's check mark only follows it.
    const bool on = !DHTMLEdit1.showDetails();
    DHTMLEdit1.setShowDetails(on);
    mnuEditViewDetails.setChecked(on);
}

} // namespace composer
