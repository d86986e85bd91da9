/*
 * Builds the composer window and wires its controls to their handlers. The constructor makes the
 * menu bar, fills the two toolbars, puts the controls in their starting places, sizes the window,
 * connects the signals and finally runs Form_Load. That order matters: the formatting boxes are
 * placed inside the parent FillToolbars gave them, and the window's size needs the finished menu
 * bar. Afterwards user actions reach the handlers through the connections, and a resize passes
 * through resizeEvent to Form_Resize.
 */
#include "composer/frmMessage.h"
#include "composer/FormatIcons.h"
#include "platform/Twips.h"
#include "platform/editor/TextEditHtmlEditor.h"

#include <QApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStyle>

namespace composer {

namespace {

// The window opens with this client area, in twips.
constexpr int kClientWidth = 14400;
// A twip is 1/1440 inch, so the area is 10 inches wide and about 5.76 high. The menu bar is not
// included; the constructor adds its height.
constexpr int kClientHeight = 8295;

// DHTMLEdit1 is a reference and cannot be rebound, so the choice between the caller's editor and a
// new one is made once, in the initializer list.
platform::HtmlEditor& editorFor(platform::HtmlEditor* given, QWidget* window) {
    return given ? *given : *new platform::TextEditHtmlEditor(window);
}

} // namespace

frmMessage::frmMessage(platform::HtmlEditor* editor, QWidget* parent)
    : QWidget(parent), DHTMLEdit1(editorFor(editor, this)) {
    ShowPageComing(false);
    menuBar_ = new QMenuBar(this);
    for (MenuItem* menu : {&mnuFile, &mnuEdit, &mnuView, &mnuInsert})
        menuBar_->addAction(menu->action());
    FillToolbars();
    SetDesignState();
    // The menus are already in the bar at this point, so its size hint gives the height to add.
    resize(platform::twipsToPixels(kClientWidth),
           platform::twipsToPixels(kClientHeight) + menuBarHeight());
    // Handlers are connected last: the design state is where the window starts, not a change.
    ConnectHandlers();
    // Set before Form_Load, so the editor can already find the files behind "cid:" pictures when a
    // page comes in.
    DHTMLEdit1.setCidResolver([this](const QString& id) { return PicturePath(id); });
    Form_Load();
}

frmMessage::~frmMessage() = default;

void frmMessage::FillToolbars() {
    const auto picture = [this](QStyle::StandardPixmap which) {
        return style()->standardIcon(which);
    };
    // Order is what ties these pictures to the command buttons: the first goes to "sendnow", the
    // ninth to "attach". Inserting one shifts the pictures of the buttons after it.
    for (QStyle::StandardPixmap which :
         {QStyle::SP_CommandLink, QStyle::SP_ArrowUp, QStyle::SP_DialogSaveButton,
          QStyle::SP_DialogDiscardButton, QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogOkButton,
          QStyle::SP_ArrowBack, QStyle::SP_ArrowForward, QStyle::SP_DirOpenIcon,
          QStyle::SP_FileDialogDetailedView})
        tlb1Images.add(picture(which));
    tlb1.setImageList(&tlb1Images);
    struct Design {
        const char* key;
        const char* caption;
    };
    const Design commands[] = {{"sendnow", "Send Now"},
                               {"tooutbox", "To Outbox"},
                               {"todrafts", "To Drafts"},
                               {nullptr, nullptr},
                               {"cut", "Cut"},
                               {"copy", "Copy"},
                               {"paste", "Paste"},
                               {nullptr, nullptr},
                               {"undo", "Undo"},
                               {"redo", "Redo"},
                               {nullptr, nullptr},
                               {"attach", "Attach"},
                               {nullptr, nullptr},
                               {"Format", "Format"},
                               {nullptr, nullptr}};
    int image = 0;
    for (const Design& d : commands) {
        // A null key stands for a separator and uses up no picture number, so "attach", twelfth in
        // the table, still gets picture 9.
        if (!d.key) {
            tlb1.addSeparator();
            continue;
        }
        // Format takes picture 0 and leaves the counter alone; the others count up from 1.
        const bool isFormat = qstrcmp(d.key, "Format") == 0;
        tlb1.addButton(QString::fromLatin1(d.key), QString::fromLatin1(d.caption), {},
                       isFormat ? 0 : ++image);
    }
    // The result is dereferenced unchecked, so the table above must keep a button with exactly
    // this key.
    ToolbarButton& format = *tlb1.button(QStringLiteral("Format"));
    // HTML before Text follows the numbers FormatDisplay uses, 1 and 2.
    tlb1.addButtonMenu(format, QStringLiteral("HTML"));
    tlb1.addButtonMenu(format, QStringLiteral("Text"));

    tlb2.setImageList(&tlb2Images);
    tlb2.setShowCaptions(false);
    const Design formatting[] = {{"tlb2IncreaseFont", "Increase Font"},
                                 {"tlb2DecreaseFont", "Decrease Font"},
                                 {nullptr, nullptr},
                                 {"tlb2Bold", "Bold"},
                                 {"tlb2Italic", "Italic"},
                                 {"tlb2Underline", "Underline"},
                                 {nullptr, nullptr},
                                 {"tlb2Color", "Change Color"},
                                 {nullptr, nullptr},
                                 {"tlb2LeftJustify", "Left Justify"},
                                 {"tlb2Center", "Center"},
                                 {"tlb2RightJustify", "Right Justify"},
                                 {nullptr, nullptr},
                                 {"tlb2Numbers", "Numbered List"},
                                 {"tlb2Bullets", "Bulleted List"},
                                 {"tlb2Indent", "Indent"},
                                 {"tlb2Outdent", "Outdent"}};
    // The placeholder makes room in the bar for the two boxes, which end at 2040 + 1815 = 3855.
    ToolbarButton& holder = tlb2.addPlaceholder(4000);
    Combo1.widget()->setParent(holder.container());
    FontCombo.widget()->setParent(holder.container());
    for (const Design& d : formatting) {
        if (!d.key) {
            tlb2.addSeparator();
            continue;
        }
        // Unlike in the command bar, the picture is added together with its button and linked by
        // what add returns, so rows can be moved freely.
        const QString key = QString::fromLatin1(d.key);
        // The word names the button; it shows as its tip.
        ToolbarButton& b = tlb2.addButton(key, {}, QString::fromLatin1(d.caption),
                                          tlb2Images.add(FormatIcon(key), key));
        b.action()->setToolTip(b.tag());
    }
}

void frmMessage::SetDesignState() {
    // The parent is set first because the coordinates are relative to it.
    const auto place = [](Control& control, QWidget* into, int left, int top, int width,
                          int height) {
        control.widget()->setParent(into);
        control.widget()->setGeometry(platform::twipsToPixels(left), platform::twipsToPixels(top),
                                      platform::twipsToPixels(width),
                                      platform::twipsToPixels(height));
    };
    tlb1.widget()->setParent(CoolBar1.container());
    tlb2.widget()->setParent(tbEdit.container());
    QWidget* header = Frame1.container();
    const struct {
        Label* label;
        const char* caption;
        int left, top, width;
    } labels[] = {{&Label4, "Service:", 60, 0, 720},   {&Label1, "To:", 4080, 0, 300},
                  {&Label2, "From:", 360, 360, 480},   {&Label6, "Cc:", 4080, 360, 300},
                  {&Label7, "Bcc:", 0, 360, 405},      {&Label3, "Subject:", 120, 720, 720},
                  {&Label5, "Attach:", 210, 1080, 630}};
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    for (const auto& l : labels) {
        l.label->setCaption(QString::fromLatin1(l.caption));
        l.label->widget()->setFont(bold);
        place(*l.label, header, l.left, l.top, l.width, 195);
    }
    // Rows are 360 twips apart. The boxes that reach the right side all end at 14350, for example
    // 4440 + 9910 and 960 + 13390, which is 50 short of the client width.
    place(Services, header, 960, 0, 2895, 315);
    place(txtTo, header, 4440, 0, 9910, 285);
    place(txtFrom, header, 960, 360, 2895, 285);
    place(txtCc, header, 4440, 360, 4550, 285);
    place(txtBcc, header, 9595, 360, 4755, 285);
    place(txtSubject, header, 960, 720, 13390, 285);
    place(txtAttach, header, 960, 1080, 13390, 285);
    // Text and background are set together: with white alone, a dark desktop theme could leave
    // light text on it.
    QPalette white;
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    for (Control* box : std::initializer_list<Control*>{&Services, &txtTo, &txtFrom, &txtCc,
                                                        &txtBcc, &txtSubject, &txtAttach})
        box->widget()->setPalette(white);
    // Both boxes stay in the toolbar placeholder, their current parent. The second starts at 2040,
    // 15 twips before the first ends, so their edges overlap.
    place(Combo1, Combo1.widget()->parentWidget(), 0, 0, 2055, 315);
    place(FontCombo, FontCombo.widget()->parentWidget(), 2040, 0, 1815, 315);
    Combo1.setText(QStringLiteral("Combo1"));
    FontCombo.setText(QStringLiteral("Combo2"));
    FontSizeCombo.setText(QStringLiteral("Combo2"));
    FontSizeCombo.setVisible(false);
    DHTMLEdit1.widget()->setParent(this);
    // Qt hides a widget whose parent changes, so the editor has to be shown explicitly.
    DHTMLEdit1.widget()->show();

    // Tab order as designed: the formatting bar, the header, the editor, the rest.
    const QList<QWidget*> order = {FontCombo.widget(), Combo1.widget(),     txtTo.widget(),
                                   txtFrom.widget(),   txtSubject.widget(), DHTMLEdit1.widget(),
                                   Services.widget(),  txtAttach.widget(),  txtCc.widget(),
                                   txtBcc.widget()};
    // Each call puts the second widget right after the first, so the pairs must run in list order:
    // ten widgets make nine calls. Qt needs both in the same window, which is why this follows the
    // placing.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmMessage::ShowPageComing(bool coming) {
    const QString caption = QStringLiteral(" Message Composer");
    setWindowTitle(coming ? caption + QStringLiteral(" - the message is still being loaded")
                          : caption);
}

void frmMessage::ConnectHandlers() {
    // The flag does not tell typing from text set by code, so code that fills the boxes must clear
    // it afterwards, as OpenComposer does.
    for (TextBox* box : {&txtFrom, &txtTo, &txtCc, &txtBcc, &txtSubject, &txtAttach})
        connect(box, &TextBox::changed, this, [this] { bChanged = true; });
    connect(&tlb1, &Toolbar::buttonClick, this, [this](ToolbarButton* b) { tlb1_ButtonClick(*b); });
    // The button is ignored because Format is the only one given a drop-down menu.
    connect(&tlb1, &Toolbar::buttonMenuClick, this,
            [this](ToolbarButton*, int entry) { tlb1_ButtonMenuClick(entry); });
    connect(&tlb2, &Toolbar::buttonClick, this, [this](ToolbarButton* b) { tlb2_ButtonClick(*b); });
    connect(&Combo1, &ComboBox::clicked, this, &frmMessage::Combo1_Click);
    connect(&FontCombo, &ComboBox::clicked, this, &frmMessage::FontCombo_Click);
    // An editor passed in may outlive the window; with the window as receiver, Qt drops these
    // connections when it is destroyed.
    connect(&DHTMLEdit1, &platform::HtmlEditor::documentComplete, this,
            &frmMessage::DHTMLEdit1_DocumentComplete);
    connect(&DHTMLEdit1, &platform::HtmlEditor::displayChanged, this,
            &frmMessage::DHTMLEdit1_DisplayChanged);
    connect(&DHTMLEdit1, &platform::HtmlEditor::showContextMenu, this,
            &frmMessage::DHTMLEdit1_ShowContextMenu);
    // A new menu command needs a row here or its click does nothing. Separators and the top-level
    // menus have none.
    const std::pair<MenuItem*, void (frmMessage::*)()> menus[] = {
        {&mnuFileSendMessage, &frmMessage::mnuFileSendMessage_Click},
        {&mnuFileSave, &frmMessage::mnuFileSave_Click},
        {&mnuSaveDrafts, &frmMessage::mnuSaveDrafts_Click},
        {&mnuFilePrint, &frmMessage::mnuFilePrint_Click},
        {&mnuFileClose, &frmMessage::mnuFileClose_Click},
        {&mnuEditCut, &frmMessage::mnuEditCut_Click},
        {&mnuEditCopy, &frmMessage::mnuEditCopy_Click},
        {&mnuEditPaste, &frmMessage::mnuEditPaste_Click},
        {&mnuEditSelectAll, &frmMessage::mnuEditSelectAll_Click},
        {&mnuEditFind, &frmMessage::mnuEditFind_Click},
        {&mnuEditUndo, &frmMessage::mnuEditUndo_Click},
        {&mnuEditRedo, &frmMessage::mnuEditRedo_Click},
        {&mnuEditViewDetails, &frmMessage::mnuEditViewDetails_Click},
        {&mnuInsertImage, &frmMessage::mnuInsertImage_Click},
        {&mnuInsertAttach, &frmMessage::mnuInsertAttach_Click},
    };
    for (const auto& [item, handler] : menus)
        connect(item, &MenuItem::clicked, this, handler);
}

void frmMessage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No Qt layout manages the menu bar, so its width has to follow the window's by hand.
    menuBar_->setGeometry(0, 0, width(), menuBarHeight());
    Form_Resize();
}

// Gives 0 as long as there is no menu bar, so it may be called early in construction.
int frmMessage::menuBarHeight() const {
    return menuBar_ ? menuBar_->sizeHint().height() : 0;
}

} // namespace composer
