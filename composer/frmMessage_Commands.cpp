// The editing commands: the editor's events, the two toolbars, the block-format and font
// boxes, and the Edit menu. Every state shown comes from the editor's answers.
#include "composer/frmMessage.h"
#include "core/Module1.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace composer {

using namespace platform;

namespace {

bool isEnabledStatus(int status) {
    return status == DECMDF_ENABLED || status == DECMDF_LATCHED || status == DECMDF_NINCHED;
}

// A box in use shows the window colour, one out of use the button face.
void setBoxInUse(ComboBox& box, bool inUse) {
    box.setEnabled(inUse);
    box.setUsableBackground(inUse);
}

// The integer part of a size the editor reports; 0 for one it does not report.
int sizeNumber(const QVariant& reported) {
    return int(std::trunc(core::ToNumber(reported.toString()).orZero()));
}

} // namespace

void frmMessage::InitToolbarCommandMaps() {
    FormatButtonKeys = {"tlb2Bold",    "tlb2Italic",       "tlb2Underline", "tlb2Numbers",
                        "tlb2Bullets", "tlb2Outdent",      "tlb2Indent",    "tlb2LeftJustify",
                        "tlb2Center",  "tlb2RightJustify", "tlb2Color"};
    FormatButtonCommands = {DECMD_BOLD,         DECMD_ITALIC,      DECMD_UNDERLINE,
                            DECMD_ORDERLIST,    DECMD_UNORDERLIST, DECMD_OUTDENT,
                            DECMD_INDENT,       DECMD_JUSTIFYLEFT, DECMD_JUSTIFYCENTER,
                            DECMD_JUSTIFYRIGHT, DECMD_SETFORECOLOR};
}

// A page too large to edit in full is told once it is in place, over a composer already
// filled in.
void frmMessage::DHTMLEdit1_DocumentComplete() {
    ShowPageComing(false);
    if (txtTo.text().isEmpty()) txtTo.setFocus();
    TellIfShortened();
}

void frmMessage::DHTMLEdit1_ShowContextMenu(const QPoint& globalPos) {
    mnuEdit.popup(globalPos);
}

void frmMessage::DHTMLEdit1_DisplayChanged() {
    for (int i = 0; i < FormatButtonKeys.size(); ++i) {
        const int status = DHTMLEdit1.queryStatus(FormatButtonCommands[i]);
        ToolbarButton* button = tlb2.button(FormatButtonKeys[i]);
        if (!button) continue;
        button->setEnabled(status >= DECMDF_ENABLED);
        button->setValue(status == DECMDF_LATCHED ? 1 : 0);
    }
    tlb2.widget()->update();
    UpdateEditCommands();
}

void frmMessage::UpdateEditCommands() {
    const auto enableBoth = [this](const char* key, MenuItem& item, bool on) {
        tlb1.button(QString::fromLatin1(key))->setEnabled(on);
        item.setEnabled(on);
    };
    // Copy has no state of its own: it follows Cut.
    const bool cut = DHTMLEdit1.queryStatus(DECMD_CUT) == DECMDF_ENABLED;
    enableBoth("cut", mnuEditCut, cut);
    enableBoth("copy", mnuEditCopy, cut);
    enableBoth("paste", mnuEditPaste, DHTMLEdit1.queryStatus(DECMD_PASTE) == DECMDF_ENABLED);
    const bool undo = DHTMLEdit1.queryStatus(DECMD_UNDO) == DECMDF_ENABLED;
    enableBoth("undo", mnuEditUndo, undo);
    // An edit in the body marks the message as changed; a left message has none. Its editor
    // still tells of what happened before it was left (a late clipboard change, the page landing)
    // and the next message opened would ask again to save the one already saved or dropped.
    if (undo && !messageLeft_) bChanged = true;
    enableBoth("redo", mnuEditRedo, DHTMLEdit1.queryStatus(DECMD_REDO) == DECMDF_ENABLED);

    if (isEnabledStatus(DHTMLEdit1.queryStatus(DECMD_GETBLOCKFMT))) {
        setBoxInUse(Combo1, true);
        Combo1.clear();
        const QString current = DHTMLEdit1.execCommand(DECMD_GETBLOCKFMT, 2).toString();
        const QStringList names = DHTMLEdit1.execCommand(DECMD_GETBLOCKFMTNAMES, 0).toStringList();
        for (const QString& name : names)
            Combo1.addItem(name);
        Combo1.setText(current);
    } else {
        Combo1.setText(QString());
        setBoxInUse(Combo1, false);
    }

    // The size buttons follow the font name's state, not the size's.
    const int font = DHTMLEdit1.queryStatus(DECMD_GETFONTNAME);
    const bool fontInUse = isEnabledStatus(font);
    // The box shows the selection's font, not a chosen line: the user's next choice is a
    // choice even of the line chosen last. The click this raises picks no font.
    FontCombo.setListIndex(-1);
    FontCombo.setText(font == DECMDF_ENABLED || font == DECMDF_LATCHED
                          ? DHTMLEdit1.execCommand(DECMD_GETFONTNAME, 2).toString()
                          : QString());
    // A long name shows from its start.
    if (QLineEdit* typed = static_cast<QComboBox*>(FontCombo.widget())->lineEdit())
        typed->setCursorPosition(0);
    setBoxInUse(FontCombo, fontInUse);
    tlb2.button(QStringLiteral("tlb2IncreaseFont"))->setEnabled(fontInUse);
    tlb2.button(QStringLiteral("tlb2DecreaseFont"))->setEnabled(fontInUse);

    const int size = DHTMLEdit1.queryStatus(DECMD_GETFONTSIZE);
    if (size == DECMDF_ENABLED || size == DECMDF_LATCHED) {
        const int n = sizeNumber(DHTMLEdit1.execCommand(DECMD_GETFONTSIZE, 2));
        FontSizeCombo.setText(n < 1 ? QString() : QString::number(n));
        FontSizeCombo.setEnabled(true);
    } else {
        FontSizeCombo.setText(QString());
        FontSizeCombo.setEnabled(size == DECMDF_NINCHED);
    }
}

void frmMessage::tlb1_ButtonClick(ToolbarButton& Button) {
    const QString key = Button.key();
    const std::pair<const char*, void (frmMessage::*)()> actions[] = {
        {"sendnow", &frmMessage::mnuFileSendMessage_Click},
        {"tooutbox", &frmMessage::mnuFileSave_Click},
        {"todrafts", &frmMessage::mnuSaveDrafts_Click},
        {"cut", &frmMessage::mnuEditCut_Click},
        {"copy", &frmMessage::mnuEditCopy_Click},
        {"paste", &frmMessage::mnuEditPaste_Click},
        {"undo", &frmMessage::mnuEditUndo_Click},
        {"redo", &frmMessage::mnuEditRedo_Click},
        {"attach", &frmMessage::mnuInsertAttach_Click},
    };
    for (const auto& [name, action] : actions) {
        if (key == QLatin1String(name)) return (this->*action)();
    }
}

void frmMessage::tlb2_ButtonClick(ToolbarButton& Button) {
    const QString key = Button.key();
    if (key == u"tlb2IncreaseFont" || key == u"tlb2DecreaseFont") {
        const int n = sizeNumber(DHTMLEdit1.execCommand(DECMD_GETFONTSIZE, 2));
        if (key == u"tlb2IncreaseFont" && n <= 6)
            DHTMLEdit1.execCommand(DECMD_SETFONTSIZE, 2, n + 1);
        if (key == u"tlb2DecreaseFont" && n >= 2)
            DHTMLEdit1.execCommand(DECMD_SETFONTSIZE, 2, n - 1);
        return;
    }
    if (key == u"tlb2Color") {
        const std::optional<int> colour = dialogs().colour(0);
        if (colour) DHTMLEdit1.execCommand(DECMD_SETFORECOLOR, 2, core::ColorToHtml(*colour));
        return;
    }
    const int i = int(FormatButtonKeys.indexOf(key));
    if (i >= 0) DHTMLEdit1.execCommand(FormatButtonCommands[i], 2);
}

void frmMessage::Combo1_Click() {
    if (DHTMLEdit1.queryStatus(DECMD_SETBLOCKFMT) > DECMDF_SUPPORTED)
        DHTMLEdit1.execCommand(DECMD_SETBLOCKFMT, 2, Combo1.text());
}

void frmMessage::FontCombo_Click() {
    if (!bLoaded) return;
    const int index = FontCombo.listIndex();
    if (index < 0 || index >= FontNames.size()) return;
    const QString name = FontNames[index];
    if (name == u"More Fonts...") {
        DHTMLEdit1.execCommand(DECMD_FONT, 1);
        return;
    }
    if (DHTMLEdit1.queryStatus(DECMD_SETFONTNAME) > DECMDF_SUPPORTED)
        DHTMLEdit1.execCommand(DECMD_SETFONTNAME, 2, name);
}

void frmMessage::mnuEditCut_Click() {
    DHTMLEdit1.execCommand(DECMD_CUT, 0);
}

void frmMessage::mnuEditCopy_Click() {
    DHTMLEdit1.execCommand(DECMD_COPY, 0);
}

void frmMessage::mnuEditPaste_Click() {
    DHTMLEdit1.execCommand(DECMD_PASTE, 0);
}

void frmMessage::mnuEditSelectAll_Click() {
    DHTMLEdit1.execCommand(DECMD_SELECTALL, 0);
}

void frmMessage::mnuEditFind_Click() {
    DHTMLEdit1.execCommand(DECMD_FINDTEXT, 0);
}

void frmMessage::mnuEditUndo_Click() {
    DHTMLEdit1.execCommand(DECMD_UNDO, 0);
}

void frmMessage::mnuEditRedo_Click() {
    DHTMLEdit1.execCommand(DECMD_REDO, 0);
}

} // namespace composer
