// The message previews under the two lists and what the lists answer to the user: a row click
// previews the message, a header click sorts, a double or right click opens the message menu.
#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "mainwindow/frmPrefsForwards.h"
#include "mainwindow/frmViewHeaders.h"
#include "platform/FileSystem.h"
#include "store/MessagePaths.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace mainwindow {

namespace {

// Sub-items of a message row: 1 the attachments text, 2 the account (in its tag).
constexpr int kAttachmentsItem = 1;
constexpr int kAccountItem = 2;

// The account comes from the tag of sub-item 2, not its text, and the id from the row's own tag.
// The preview, the message menu and the header viewer share this, so they look up the same files
// for a row.
PreviewMessage messageOf(const ListItem& row) {
    return {row.subItemTag(kAccountItem), row.tag()};
}

QIcon triangle(bool up) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::darkGray);
    painter.setPen(Qt::NoPen);
    // The y axis points down, so the upward triangle has its base at y = 11 and its tip at y = 4.
    // The downward one runs from 5 to 12.
    const QPolygonF shape =
        up ? QPolygonF{{3, 11}, {13, 11}, {8, 4}} : QPolygonF{{3, 5}, {13, 5}, {8, 12}};
    painter.drawPolygon(shape);
    return QIcon(picture);
}

// Both the tick and the tab must match. As one tab is selected at a time, ShowMessagePreview finds
// at most one viewer to fill.
bool onScreen(const CheckBox& viewMessage, const TabStrip& tabs, const QString& tab) {
    return viewMessage.value() == CheckBox::Checked && tabs.selectedCaption() == tab;
}

} // namespace

// Both viewers must exist before this runs, since their present pointers are connected. The order
// of the two icons matters too, as columns refer to them by number: the upward triangle comes
// first.
void frmPrefsForwards::ConnectPreview() {
    HeaderIcons.add(triangle(true));
    HeaderIcons.add(triangle(false));
    const std::pair<ListView*, bool> lists[] = {{&ListView1, false}, {&ListView2, true}};
    for (const auto& [list, mailIn] : lists) {
        ListView* lv = list;
        list->setColumnHeaderIcons(&HeaderIcons);
        connect(list, &ListView::itemClick, this, [this, mailIn](ListItem* row) {
            mailIn ? ListView2_ItemClick(row) : ListView1_ItemClick(row);
        });
        connect(list, &ListView::columnClick, this, [this, mailIn](int column) {
            mailIn ? ListView2_ColumnClick(column) : ListView1_ColumnClick(column);
        });
        connect(list, &ListView::dblClick, this,
                [this, mailIn] { mailIn ? ListView2_DblClick() : ListView1_DblClick(); });
        // Button 2 is the right button. It shares the double-click handler, so both ways open the
        // menu for the row selected at that moment.
        connect(list, &ListView::mouseUp, this, [this, mailIn](int button, int, double, double) {
            if (button == 2) mailIn ? ListView2_DblClick() : ListView1_DblClick();
        });
        // A press on the list, like its loss of focus below, sends the list through HideKeyColumn,
        // which passes on the rows that belong to it.
        connect(list, &ListView::mouseDown, this,
                [this, lv](int, int, double, double) { HideKeyColumn(*lv); });
        connect(list, &ListView::lostFocus, this, [this, lv] { HideKeyColumn(*lv); });
    }
    connect(Viewer1, &platform::BrowserView::documentComplete, this,
            &frmPrefsForwards::Viewer1_DocumentComplete);
    connect(Viewer2, &platform::BrowserView::documentComplete, this,
            &frmPrefsForwards::Viewer2_DocumentComplete);
}

void frmPrefsForwards::ListView1_ItemClick(ListItem* Item) {
    ShowMessagePreview(Item);
}

void frmPrefsForwards::ListView2_ItemClick(ListItem* Item) {
    ShowMessagePreview(Item);
}

// Previews the row's message and brings the toolbar and attachments menu in line with it. A null
// row is allowed: it gives an empty message, the fallback page and the toolbar state for no
// message. With no viewer on screen, the page is skipped but the toolbar and menu are still
// updated.
void frmPrefsForwards::ShowMessagePreview(ListItem* Item) {
    const QString folder = profileFolder();
    const PreviewMessage message = Item ? messageOf(*Item) : PreviewMessage{};
    const QString body =
        Item ? store::MessageBodyFile(folder, message.account, message.id) : QString();
    Viewer2->setSilent(true);
    platform::WebPageView* target = onScreen(PViewMessage[0], TabStrip1, store::kMailOut) ? Viewer1
                                    : onScreen(PViewMessage[0], TabStrip1, store::kMailIn)
                                        ? Viewer2
                                        : nullptr;
    if (target) {
        Viewer1->setSilent(true);
        // A missing body file, or no row at all, leads to deleted.htm in the program folder, with
        // the encoded path as its query. Without a row that query is empty.
        const QString address = !body.isEmpty() && platform::fileSystem().fileExists(body)
                                    ? body
                                    : core::programFolder() + QStringLiteral("/deleted.htm?") +
                                          core::UrlEncode(body, false);
        // Recorded before navigating, so that DocumentComplete can match the page even if it
        // completes at once. The entry replaces the viewer's previous one, which makes a late
        // completion of an earlier page fail the comparison there.
        previewNavigations_[target] = {address, Item ? message : PreviewMessage{}};
        target->navigate(address);
    }
    ShowMessageButtons(Item);
    const QString attachments = Item ? Item->subItem(kAttachmentsItem) : QString();
    if (!Item || attachments.isEmpty()) return;
    AttachmentEntries = AttachmentMenu(folder, message, attachments);
    // Element 0 stays and is loaded again below. Going from three attachments to one unloads 1 and
    // 2, then gives 0 its new caption. Menu index i stands for AttachmentEntries[i].
    for (int index : mnuAttachmentsTop.indexes())
        if (index > 0) mnuAttachmentsTop.unload(index);
    for (int i = 0; i < AttachmentEntries.size(); ++i)
        mnuAttachmentsTop.load(i, AttachmentEntries[i].caption);
}

void frmPrefsForwards::ShowMessageButtons(const ListItem* Item) {
    const QString attachments = Item ? Item->subItem(kAttachmentsItem) : QString();
    for (const PreviewButton& state :
         PreviewToolbar(Item, Item ? Item->text() : QString(), attachments)) {
        EnableToolbarButton(state.number, state.enabled);
        // The visibility is optional: when it is unset, the button keeps the visibility it has. A
        // number without a button is passed over.
        if (state.visible)
            if (ToolbarButton* button = Toolbar1.button(state.number))
                button->setVisible(*state.visible);
    }
}

void frmPrefsForwards::Viewer1_DocumentComplete(const QString& url) {
    DocumentComplete(*Viewer1, url);
}

void frmPrefsForwards::Viewer2_DocumentComplete(const QString& url) {
    DocumentComplete(*Viewer2, url);
}

// Decorates a page once it has loaded, provided it is the one last requested for this viewer.
// Blank pages, the welcome page and the fallback page shown without a row are left alone. A
// fallback page for an existing row does carry a message id and is decorated.
void frmPrefsForwards::DocumentComplete(platform::BrowserView& viewer, const QString& url) {
    if (url.isEmpty() || url.contains(QStringLiteral("welcome.htm"), Qt::CaseInsensitive)) return;
    const auto navigated = previewNavigations_.constFind(&viewer);
    if (navigated == previewNavigations_.constEnd() || navigated->first != url) return;
    // A copy, so the message stays valid if previewNavigations_ changes while the page is being
    // decorated.
    const PreviewMessage message = navigated->second;
    if (message.id.isEmpty()) return;
    DecoratePreview(viewer, profileFolder(), message, PViewDetails[0].value() == CheckBox::Checked);
    viewer.setSilent(false);
}

void frmPrefsForwards::ListView1_ColumnClick(int column) {
    ColumnClick(ListView1, column, false);
}

void frmPrefsForwards::ListView2_ColumnClick(int column) {
    ColumnClick(ListView2, column, true);
}

void frmPrefsForwards::ColumnClick(ListView& list, int column, bool mailIn) {
    HideKeyColumn(list);
    // The direction flips on each click, whichever column is hit: a list ascending by column 2
    // becomes descending when column 4 is clicked.
    list.setSortAscending(!list.sortAscending());
    QList<int> icons;
    for (int n = 1; n <= list.columnCount(); ++n)
        icons.append(list.columnIcon(n));
    const ColumnSort sort = ColumnClickSort(icons, column, list.columnHeader(column), mailIn);
    for (int n = 1; n <= sort.icons.size(); ++n)
        list.setColumnIcon(n, sort.icons[n - 1]);
    // The key is set before sorting is switched on, so an unsorted list does not start with its
    // old key.
    list.setSortKey(sort.sortKey);
    list.setSorted(true);
}

// The flag here means Mail Out, the reverse of the mailIn flag that ConnectPreview and ColumnClick
// use: ListView1 passes true here and false there.
void frmPrefsForwards::ListView1_DblClick() {
    MessageMenuFor(ListView1, true);
}

void frmPrefsForwards::ListView2_DblClick() {
    MessageMenuFor(ListView2, false);
}

void frmPrefsForwards::MessageMenuFor(ListView& list, bool mailOut) {
    const ListItem* row = list.selectedItem();
    if (!row) return;
    const PreviewMessage message = messageOf(*row);
    const QString dataFile = store::MessageDataFile(profileFolder(), message.account, message.id);
    const MessageMenuStates states = MessageMenu(
        mailOut, row->text(), !dataFile.isEmpty() && platform::fileSystem().fileExists(dataFile));
    // One menu serves both lists and keeps its state between uses, so these states are set anew
    // before each popup.
    mnuMessageEdit.setVisible(states.editVisible);
    mnuMessageReply.setEnabled(states.replyEnabled);
    mnuMessageForward.setEnabled(states.forwardEnabled);
    mnuMessageViewHeaders.setEnabled(states.viewHeadersEnabled);
    mnuMessage.popup(QCursor::pos());
}

void frmPrefsForwards::mnuMessageViewHeaders_Click() {
    const QString caption = TabStrip1.selectedCaption();
    ListView* list = caption == store::kMailIn    ? &ListView2
                     : caption == store::kMailOut ? &ListView1
                                                  : nullptr;
    const ListItem* row = list ? list->selectedItem() : nullptr;
    if (!row) return;
    const PreviewMessage message = messageOf(*row);
    const QString dataFile = store::MessageDataFile(profileFolder(), message.account, message.id);
    // The file is looked up again although the menu item depends on it, because it may have gone
    // since the menu opened.
    if (dataFile.isEmpty() || !platform::fileSystem().fileExists(dataFile)) return;
    // Created on first use and then kept, so later calls load another file into the same window.
    if (!headerViewer_) headerViewer_ = std::make_unique<frmViewHeaders>();
    headerViewer_->Initalise(dataFile);
    headerViewer_->show();
    // Showing a window that is already visible does not bring it forward, hence the raise.
    headerViewer_->raise();
}

} // namespace mainwindow
