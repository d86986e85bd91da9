#pragma once
// What the message previews and the two message lists decide, apart from any window: the
// message buttons of the toolbar, the attachment menu, the original-message details block,
// the inline images of a completed page, the message menu's states and the header-click sort.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class BrowserView;
}

namespace mainwindow {

// The message a row or a navigation stands for: the mailbox whose folder holds its files, and
// its Id.
struct PreviewMessage {
    QString account;
    QString id;
    bool operator==(const PreviewMessage&) const = default;
};

// Toolbar buttons 3 to 7 (Delete, Reply, Forward, Edit, attachments) for a previewed row. A
// button's visibility is left alone where `visible` is empty.
struct PreviewButton {
    int number = 0;
    bool enabled = false;
    std::optional<bool> visible;
    bool operator==(const PreviewButton&) const = default;
};
inline const QString kDraftText = QStringLiteral(" (drafts)");
// `hasRow` false: every button disabled. Otherwise by the row's status text and attachments
// text (sub-item 1).
QList<PreviewButton> PreviewToolbar(bool hasRow, const QString& rowText,
                                    const QString& attachments);

// One item of the attachment menu. An attachment item keeps its message, its bare name and
// whether its stored file existed when the menu was built, so choosing it later opens that
// message's file whatever the lists show by then.
struct AttachmentMenuEntry {
    enum Kind { Attachment, Separator, SaveAll };
    Kind kind = Attachment;
    QString caption;
    QString name; // the attachment's name (the item's tag); empty for the other kinds
    PreviewMessage message;
    bool fileExisted = false;
    bool operator==(const AttachmentMenuEntry&) const = default;
};
inline const QString kSaveAttachments = QStringLiteral("Save Attachments");
// The items for the attachments text ("; "-separated names; empty names skipped), then the
// separator and "Save Attachments". Sizes in KB of 1,024 bytes, rounded up.
QList<AttachmentMenuEntry> AttachmentMenu(const QString& profileFolder,
                                          const PreviewMessage& message,
                                          const QString& attachments);

// Text made safe to stand in a page, in an element or in a quoted attribute.
QString HtmlEscaped(const QString& text);

// The block shown above a message from the lines of its "ORIGINAL MESSAGE DETAILS" section:
// every word as text, every valid address as a mailto link. Empty when no line has text.
QString DetailsBlock(const QStringList& detailLines);

// Points the page's "cid:" images at the message's stored files by the lines of its
// "ATTACHMENT HEADERS" section ("<escaped content id>,<escaped file name>"). An image no line
// matches keeps its source.
void PointInlineImages(platform::BrowserView& page, const QString& profileFolder,
                       const PreviewMessage& message, const QStringList& headerLines);

// Decorates a completed preview page with the message it was navigated for: inline images,
// and the details block when `withDetails`. Both are read from the message's side file.
void DecoratePreview(platform::BrowserView& page, const QString& profileFolder,
                     const PreviewMessage& message, bool withDetails);

// The states of the message menu for the selected row of a list.
struct MessageMenuStates {
    bool editVisible = false;
    bool replyEnabled = true;
    bool forwardEnabled = true;
    bool viewHeadersEnabled = false;
    bool operator==(const MessageMenuStates&) const = default;
};
MessageMenuStates MessageMenu(bool mailOut, const QString& rowText, bool dataFileExists);

// A header click: the header icons of every column (index 0 is column 1) after the click on
// `column` (from 1), and the sort key. Mail In's "Date" sorts by the arrival-key column to its
// right.
struct ColumnSort {
    QList<int> icons;
    int sortKey = 0;
};
ColumnSort ColumnClickSort(const QList<int>& icons, int column, const QString& header, bool mailIn);

} // namespace mainwindow
