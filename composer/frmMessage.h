#pragma once
// The composer: the one window in which the user writes mail. Four bands from the top: the
// command bar (CoolBar1 with tlb1), the header panel (Frame1), the formatting bar (tbEdit with
// tlb2, shown in HTML mode only) and the body editor DHTMLEdit1, which fills the rest.
//
// The composer keeps no formatting state of its own: after every display change of the editor
// it asks the editor for the state of each command and sets its buttons, boxes and menu items
// from the answers, and every button, box and menu item tells the editor what to do.
//
// Each concern keeps its handlers in a file of its own:
//   frmMessage.cpp          the controls' design state, menus, toolbars and the wiring
//   frmMessage_Format.cpp   Form_Load, the layout, the HTML/Text format, Document Details
//   frmMessage_Commands.cpp the editor's events, the toolbars' clicks, the boxes, the Edit menu
//   frmMessage_Saving.cpp   saving, sending and attaching

#include "composer/ComposerLayout.h"
#include "composer/MessageSave.h"
#include "platform/controls/Controls.h"
#include "platform/editor/HtmlEditor.h"
#include "store/MessageData.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

class QMenuBar;

namespace mainwindow {
class frmPrefsForwards;
}

namespace composer {

using namespace platform::controls;

class frmMessage : public QWidget {
    Q_OBJECT
public:
    // `editor` is the body editor, which must outlive the window; null gives the window an
    // editor of its own on QTextEdit. The window is loaded (Form_Load) when made.
    explicit frmMessage(platform::HtmlEditor* editor = nullptr, QWidget* parent = nullptr);
    ~frmMessage() override;

    // ---- Public members

    // Id of the message the composer was opened from.
    QString MessageId;
    // Id under which this message is stored; "" for a message not yet saved.
    QString MessageIdSaved;
    // The message has changes that are not saved.
    bool bChanged = false;
    // The main window the message was opened from: its profile, lists and engine.
    mainwindow::frmPrefsForwards* Owner = nullptr;

    // Stores the message with the status `folderCode` (9 outbox, 5 drafts) and gives the Id it
    // is stored under: "" when there was nothing to save, nullopt when the save was refused or
    // failed (the user is told; the window is to stay open).
    std::optional<QString> SaveMessage(int folderCode);
    // With unsaved changes, asks whether to save them as a draft: false when the user cancels
    // or the save fails, so the message must stay as it is.
    bool OfferToSave();
    // The program is ending: unsaved changes are saved as a draft, as OfferToSave does on Yes,
    // but nothing is asked or shown, and the window is hidden and its working copy goes. A save
    // that cannot be made is written to the error log.
    void SaveChangesAtProgramEnd();
    // The close: after OfferToSave, the working copy goes. Setting Cancel keeps the window.
    void Form_Unload(bool& Cancel);
    // Loads the working copy `path` into the editor; the previous copy is deleted. An empty
    // path leaves the message: nothing its editor tells after marks it changed.
    void UseWorkingCopy(const QString& path);

    // Lays the window out for its client area (ComposerLayout.h).
    void SizeForm();
    // Marks the chosen format in the Format drop-down: 1 HTML, 2 Text; other values change
    // nothing. It neither converts the message nor lays the window out.
    void FormatDisplay(int vFormat);
    // True unless the Text entry of the Format drop-down carries the mark.
    bool IsHtmlMode() const;

    // The places of the controls as the last SizeForm left them, in twips.
    const ComposerLayout& layout() const { return layout_; }

    // ---- Controls, in control order

    ControlCollection Controls{this};
    Frame CoolBar1{Controls, "CoolBar1", 0, FrameStyle::Borderless};
    Toolbar tlb1{Controls, "tlb1"};
    Frame Frame1{Controls, "Frame1", 0, FrameStyle::Borderless};
    Label Label4{Controls, "Label4"};
    ComboBox Services{Controls, "Services"};
    Label Label1{Controls, "Label1"};
    TextBox txtTo{Controls, "txtTo"};
    Label Label2{Controls, "Label2"};
    TextBox txtFrom{Controls, "txtFrom"};
    Label Label6{Controls, "Label6"};
    TextBox txtCc{Controls, "txtCc"};
    Label Label7{Controls, "Label7"};
    TextBox txtBcc{Controls, "txtBcc"};
    Label Label3{Controls, "Label3"};
    TextBox txtSubject{Controls, "txtSubject"};
    Label Label5{Controls, "Label5"};
    TextBox txtAttach{Controls, "txtAttach"};
    Frame tbEdit{Controls, "tbEdit", 0, FrameStyle::Borderless};
    Toolbar tlb2{Controls, "tlb2"};
    ComboBox Combo1{Controls, "Combo1", 0, ComboStyle::DropdownCombo};
    ComboBox FontCombo{Controls, "FontCombo", 0, ComboStyle::DropdownCombo};
    ComboBox FontSizeCombo{Controls, "FontSizeCombo", 0, ComboStyle::DropdownCombo};
    platform::HtmlEditor& DHTMLEdit1;
    // Full source paths of the attachments, joined "; ", beside txtAttach's titles.
    QString txtAttachTag;
    // The Content-IDs of the attachments the page shows as pictures, by their titles.
    QList<store::AttachmentContentId> AttachContentIds;
    // The file behind the picture "cid:<contentId>" of the page; "" when none.
    QString PicturePath(const QString& contentId) const;

    // ---- Menus

    MenuItem mnuFile{this, "mnuFile", "File"};
    MenuItem mnuFileSendMessage{mnuFile, "mnuFileSendMessage", "Send Message &Now"};
    MenuItem s1{mnuFile, "s1", "-"};
    MenuItem mnuFileSave{mnuFile, "mnuFileSave", "Save to Outbox (send Later)"};
    MenuItem mnuSaveDrafts{mnuFile, "mnuSaveDrafts", "Save as Draft (don't Send)"};
    MenuItem s2{mnuFile, "s2", "-"};
    MenuItem mnuFilePrint{mnuFile, "mnuFilePrint", "Print"};
    MenuItem s4{mnuFile, "s4", "-"};
    MenuItem mnuFileClose{mnuFile, "mnuFileClose", "Close"};
    MenuItem mnuEdit{this, "mnuEdit", "Edit"};
    MenuItem mnuEditCut{mnuEdit, "mnuEditCut", "Cut"};
    MenuItem mnuEditCopy{mnuEdit, "mnuEditCopy", "Copy"};
    MenuItem mnuEditPaste{mnuEdit, "mnuEditPaste", "Paste"};
    MenuItem s20{mnuEdit, "s20", "-"};
    MenuItem mnuEditSelectAll{mnuEdit, "mnuEditSelectAll", "&Select All"};
    MenuItem mnuEditFind{mnuEdit, "mnuEditFind", "&Find"};
    MenuItem s21{mnuEdit, "s21", "-"};
    MenuItem mnuEditUndo{mnuEdit, "mnuEditUndo", "&Undo"};
    MenuItem mnuEditRedo{mnuEdit, "mnuEditRedo", "&Redo"};
    MenuItem mnuView{this, "mnuView", "View"};
    MenuItem mnuEditViewDetails{mnuView, "mnuEditViewDetails", "&Document Details"};
    MenuItem mnuInsert{this, "mnuInsert", "Insert"};
    MenuItem mnuInsertImage{mnuInsert, "mnuInsertImage", "&Image"};
    MenuItem mnuInsertAttach{mnuInsert, "mnuInsertAttach", "&File Attachment"};

    // ---- Handlers

    void Form_Load();
    void Form_Resize();
    void tlb1_ButtonMenuClick(int entry);
    void mnuEditViewDetails_Click();

    void DHTMLEdit1_DocumentComplete();
    void DHTMLEdit1_DisplayChanged();
    void DHTMLEdit1_ShowContextMenu(const QPoint& globalPos);
    void tlb1_ButtonClick(ToolbarButton& Button);
    void tlb2_ButtonClick(ToolbarButton& Button);
    void Combo1_Click();
    void FontCombo_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditSelectAll_Click();
    void mnuEditFind_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();

    void mnuFileSendMessage_Click();
    void mnuFileSave_Click();
    void mnuSaveDrafts_Click();
    void mnuInsertAttach_Click();
    void mnuInsertImage_Click();
    void mnuFilePrint_Click();
    void mnuFileClose_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SaveDraftAtProgramEnd();
    // SaveMessage without a word to the user: what was stored, or why nothing was.
    SaveOutcome StoreMessage(int folderCode);
    // Adds a file to the attachment box and its path beside it.
    void AddAttachment(const QString& path);
    // Loads the page `path` into the editor, the focus where the user writes first; one too
    // large to edit in full is told to the user, since only the part the editor keeps is saved
    // and sent.
    void LoadPage(const QString& path);
    // Tells the user when the page last loaded could not be edited in full, while the window is
    // on screen: a page that comes after the window was left is not what was saved or sent.
    void TellIfShortened();
    // Says in the caption whether the page is still being laid out.
    void ShowPageComing(bool coming);
    void FillToolbars();
    void SetDesignState();
    void ConnectHandlers();
    void InitToolbarCommandMaps();
    void UpdateEditCommands();
    void ApplyLayout();
    // The client area below the menu bar.
    ClientArea clientArea() const;
    int menuBarHeight() const;

    // False until the last step of Form_Load.
    bool bLoaded = false;
    // The lines of FontCombo and FontSizeCombo.
    QStringList FontNames;
    QStringList FontSizes;
    // The formatting bar's state table: each button's key and the command it issues.
    QStringList FormatButtonKeys;
    QList<int> FormatButtonCommands;

    ImageList tlb1Images;
    ImageList tlb2Images;
    QMenuBar* menuBar_ = nullptr;
    ComposerLayout layout_;
    // The page copy being edited (program folder, temp<N>.htm).
    QString workingCopy_;
    // Closed, or gone with the program: saved or dropped, until the next message comes in.
    bool messageLeft_ = false;
    // The close question is open.
    bool askingToSave_ = false;
};

} // namespace composer
