/*
 * Works out what the previews and message lists should show and returns most of it as plain values
 * for the caller to apply; the page itself is changed through PointInlineImages and
 * DecoratePreview. DecoratePreview finds the message's data file from its account and id, then
 * passes one section to PointInlineImages and, if wanted, another to DetailsBlock, which escapes
 * each word through HtmlEscaped. No state is kept between calls.
 */
#include "mainwindow/MessagePreview.h"

#include "core/Module1.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/page/BrowserView.h"
#include "store/MessageData.h"
#include "store/MessagePaths.h"

namespace mainwindow {

namespace {

constexpr int kDelete = 3, kReply = 4, kForward = 5, kEdit = 6, kAttachments = 7;

PreviewButton button(int number, bool enabled, std::optional<bool> visible = std::nullopt) {
    return PreviewButton{number, enabled, visible};
}

// Adding 1023 before the division rounds up: 1 byte gives 1 KB, 1025 bytes give 2 KB, and 0 stays
// 0 KB.
QString sizeText(qint64 bytes) {
    return QString::number((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

} // namespace

// A draft swaps Reply and Forward for Edit, and any other row swaps them back. With no row the
// visibility is left as it was, so the buttons turn grey without coming or going.
QList<PreviewButton> PreviewToolbar(bool hasRow, const QString& rowText,
                                    const QString& attachments) {
    if (!hasRow)
        return {button(kDelete, false), button(kReply, false), button(kForward, false),
                button(kEdit, false), button(kAttachments, false)};
    QList<PreviewButton> buttons;
    if (rowText == kDraftText)
        buttons = {button(kDelete, true, true), button(kReply, false, false),
                   button(kForward, false, false), button(kEdit, true, true)};
    else
        buttons = {button(kDelete, true), button(kReply, true, true), button(kForward, true, true),
                   button(kEdit, false, false)};
    buttons.append(button(kAttachments, !attachments.isEmpty()));
    return buttons;
}

QList<AttachmentMenuEntry> AttachmentMenu(const QString& profileFolder,
                                          const PreviewMessage& message,
                                          const QString& attachments) {
    QList<AttachmentMenuEntry> entries;
    for (const QString& name : attachments.split(QStringLiteral("; "))) {
        if (name.isEmpty()) continue;
        const QString path =
            store::StoredAttachmentFile(profileFolder, message.account, message.id, name);
        // An empty path counts as a missing file, so the entry is still listed, as DELETED.
        const qint64 size = path.isEmpty() ? -1 : platform::fileSystem().fileSize(path);
        const bool exists = size >= 0;
        const QString shown = exists ? sizeText(size) : QStringLiteral("DELETED");
        // The caption drops bidi controls, which could reorder the text on screen; the entry's
        // name keeps them, as it is the name the file is looked up by.
        entries.append({AttachmentMenuEntry::Attachment,
                        QStringLiteral(" %1 (%2)").arg(platform::withoutBidiControls(name), shown),
                        name, message, exists});
    }
    entries.append({AttachmentMenuEntry::Separator, QStringLiteral("-"), {}, message, false});
    entries.append({AttachmentMenuEntry::SaveAll, kSaveAttachments, {}, message, false});
    return entries;
}

QString HtmlEscaped(const QString& text) {
    QString escaped = text.toHtmlEscaped(); // & < > "
    // Must follow toHtmlEscaped, which would turn the & of &#39; into &amp;. DetailsBlock needs it
    // because its HREF stands in single quotes.
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

QString DetailsBlock(const QStringList& detailLines) {
    QString fragment;
    for (const QString& line : detailLines) {
        if (line.isEmpty()) continue;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            const QString shown = HtmlEscaped(word);
            // The address test sees the raw word, as escaping could change its characters.
            if (core::IsValidEmail(word))
                fragment += QStringLiteral("<A HREF='mailto:%1'>%1</A> ").arg(shown);
            else
                fragment += shown + QLatin1Char(' ');
        }
        fragment += QStringLiteral("<BR>\r\n");
    }
    if (fragment.isEmpty()) return {};
    return QStringLiteral("-- Original Message --<br>") + fragment + QStringLiteral("&nbsp;<BR>");
}

void PointInlineImages(platform::BrowserView& page, const QString& profileFolder,
                       const PreviewMessage& message, const QStringList& headerLines) {
    if (headerLines.size() == 1 && headerLines.first().isEmpty()) return;
    for (int image = 0; image < page.imageCount(); ++image) {
        const QString source = page.imageSource(image);
        for (const QString& line : headerLines) {
            // Split before unescaping, so that a comma coming out of an escaped field cannot add a
            // third one.
            const QStringList fields = line.split(QLatin1Char(','));
            if (fields.size() != 2) continue;
            if (source != QStringLiteral("cid:") + core::UnescapeField(fields[0])) continue;
            const QString path = store::StoredAttachmentFile(
                profileFolder, message.account, message.id, core::UnescapeField(fields[1]));
            if (!path.isEmpty()) page.setImageSource(image, path);
            // The first matching line decides, even when its file has no path and the image keeps
            // its source.
            break;
        }
    }
}

void DecoratePreview(platform::BrowserView& page, const QString& profileFolder,
                     const PreviewMessage& message, bool withDetails) {
    const QString dataFile = store::MessageDataFile(profileFolder, message.account, message.id);
    if (dataFile.isEmpty()) return;
    PointInlineImages(page, profileFolder, message,
                      store::ExtractMessageData(dataFile, QStringLiteral("ATTACHMENT HEADERS")));
    if (!withDetails) return;
    const QString block = DetailsBlock(
        store::ExtractMessageData(dataFile, QStringLiteral("ORIGINAL MESSAGE DETAILS")));
    if (!block.isEmpty()) page.insertAtBodyStart(block);
}

MessageMenuStates MessageMenu(bool mailOut, const QString& rowText, bool dataFileExists) {
    MessageMenuStates states;
    // The draft text counts in Mail Out alone; the same text in another list leaves Reply and
    // Forward enabled.
    const bool draft = mailOut && rowText == kDraftText;
    states.editVisible = draft;
    states.replyEnabled = !draft;
    states.forwardEnabled = !draft;
    states.viewHeadersEnabled = dataFileExists;
    return states;
}

ColumnSort ColumnClickSort(const QList<int>& icons, int column, const QString& header,
                           bool mailIn) {
    // The sort key counts from 0 and the column from 1, so a click on column 5 sorts by key 4.
    ColumnSort sort{icons, column - 1};
    for (int n = 3; n <= sort.icons.size(); ++n) {
        int& icon = sort.icons[n - 1];
        // The clicked column goes from 1 to 2, and from anything else to 1; the others are
        // cleared. Columns 1 and 2 are skipped and keep their icons, though a click there still
        // sets the sort key.
        icon = n == column ? (icon == 1 ? 2 : 1) : 0;
    }
    // Date is column 6, so the key becomes 6 instead of 5, which is column 7 with the arrival
    // keys.
    if (mailIn && header == QStringLiteral("Date")) sort.sortKey = column;
    return sort;
}

} // namespace mainwindow
