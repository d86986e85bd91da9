/*
 * Turns the message selected in the main window into a composer ready for writing. OpenComposer
 * reads the row into a ComposerSource, lets an open composer save its changes, copies the stored
 * page to a working copy and then fills the window, with helpers working out recipients, subject,
 * account and attachments. One shared pointer holds the window, and the program-end saver reads it
 * too. Filling the boxes can mark the message changed, so that flag is cleared as the last step.
 */
#include "composer/OpenComposer.h"

#include "composer/ComposerSetup.h"
#include "composer/frmMessage.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "mainwindow/ComposerOpener.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "store/MessageData.h"
#include "store/MessagePaths.h"

#include <QPointer>

namespace composer {

namespace {

// The QPointer turns null by itself when the window is destroyed, so a closed composer reads as
// none instead of leaving a dangling pointer.
QPointer<frmMessage>& theWindow() {
    static QPointer<frmMessage> window;
    return window;
}

// Closing deletes the window, which empties the pointer, so the next call builds a fresh one.
frmMessage& composerWindow() {
    if (!theWindow()) {
        theWindow() = new frmMessage();
        theWindow()->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *theWindow();
}

std::optional<ComposerSource> selectedSource(mainwindow::frmPrefsForwards& main) {
    const QString tab = main.TabStrip1.selectedCaption();
    ListView* list = tab == store::kMailIn    ? &main.ListView2
                     : tab == store::kMailOut ? &main.ListView1
                                              : nullptr;
    const ListItem* row = list ? list->selectedItem() : nullptr;
    if (!row) return std::nullopt;
    // The values are matched by position, so their order must stay that of ComposerSource's
    // members.
    return ComposerSource{
        row->text(),     row->tag(),         row->subItem(1),          row->subItemTag(1),
        row->subItem(2), row->subItemTag(2), OneLine(row->subItem(3)), OneLine(row->subItem(4))};
}

bool askYes(const QString& question) {
    return platform::dialogs().messageBox(question, platform::vbQuestion | platform::vbYesNo) ==
           platform::vbYes;
}

// A caption containing "(drafts)", in any letter case, takes the attachments along without a
// question; otherwise the user decides.
bool takesAttachments(const ComposerSource& source) {
    if (source.attachments.isEmpty()) return false;
    if (source.caption.contains(QStringLiteral("(drafts)"), Qt::CaseInsensitive)) return true;
    return askYes(QStringLiteral("Include Attachments?"));
}

struct Recipients {
    QString to, cc, bcc;
};

Recipients recipientsOf(const QString& mode, const ComposerSource& source, const QString& hre) {
    if (mode != QLatin1String("edit") && mode != QLatin1String("reply")) return {};
    const bool edit = mode == QLatin1String("edit");
    const QString column = edit ? source.to : ReplySender(source.from);
    QStringList lines = store::ExtractMessageData(hre, QStringLiteral("MESSAGE RECIPRIENTS"));
    for (QString& line : lines)
        line = OneLine(line);
    // The lines are indexed from 0 to 2 below with no further check, so this test has to turn away
    // shorter lists. The fallback is the single address from the row, with Cc and Bcc empty.
    if (!TakesRecipientLines(lines, column)) return {column, {}, {}};
    if (edit) return {lines[0], lines[1], lines[2]};
    if (!askYes(QStringLiteral("Include all the original message recipients?")))
        return {column, {}, {}};
    return {ReplyAllTo(column, lines[0]), lines[1], lines[2]};
}

// The prefix goes on without a look at the subject: a reply to "Re: Hello" becomes "Re: Re:
// Hello".
QString subjectOf(const QString& mode, const QString& subject) {
    if (mode == QLatin1String("edit")) return subject;
    return (mode == QLatin1String("reply") ? QStringLiteral("Re: ") : QStringLiteral("Fw: ")) +
           subject;
}

void fill(frmMessage& w, mainwindow::frmPrefsForwards& main, const QString& mode,
          const ComposerSource& source, const Recipients& recipients) {
    const bool forward = mode != QLatin1String("edit") && mode != QLatin1String("reply");
    w.txtTo.setText(recipients.to);
    if (!forward) {
        w.txtCc.setText(recipients.cc);
        w.txtBcc.setText(recipients.bcc);
    }
    w.txtSubject.setText(subjectOf(mode, source.subject));
    w.txtFrom.setText(source.account);
    // Only an edit carries the stored Id over, which makes a later save replace that message; a
    // reply or forward starts with "" and is saved as a new one.
    w.MessageIdSaved = mode == QLatin1String("edit") ? source.id : QString();
    w.Services.clear();
    FillAccountCombo(main, w, source.account);
    w.MessageId = source.id;
}

// The attachments taken over, or only the pictures the page shows when the others stay behind:
// without them the page would lose its pictures.
void takeAttachments(frmMessage& w, const ComposerSource& source, bool all) {
    const QString folder = store::MailboxFolder(core::ProfileFolder(), source.account);
    const QList<store::AttachmentContentId> ids =
        store::AttachmentContentIds(store::ExtractMessageData(
            store::MessageDataFile(core::ProfileFolder(), source.account, source.id),
            QStringLiteral("ATTACHMENT HEADERS")));
    // A page that cannot be read counts as an empty one.
    const QString pictures =
        all ? QString()
            : PicturesOfPage(platform::fileSystem()
                                 .readFile(store::MessageBodyFile(core::ProfileFolder(),
                                                                  source.account, source.id))
                                 .value_or(QByteArray()),
                             ids);
    const TakenAttachments taken =
        ExistingAttachments(folder, source.id, all ? source.attachments : pictures);
    w.txtAttach.setText(taken.titles.join(QStringLiteral("; ")));
    w.txtAttachTag = taken.paths.join(QStringLiteral("; "));
    w.AttachContentIds.clear();
    // Content-IDs are kept only for attachments really taken over, matched by exact title, so the
    // list never names a file missing from the box.
    for (const store::AttachmentContentId& id : ids)
        if (taken.titles.contains(id.name)) w.AttachContentIds.append(id);
    w.SizeForm();
}

} // namespace

void FillAccountCombo(mainwindow::frmPrefsForwards& main, frmMessage& composer,
                      const QString& account) {
    int selected = -1;
    for (int i = 1; i <= main.Mailboxes.count(); ++i) {
        const QString name = main.Mailboxes.item(i)->subItem(1);
        if (name == account) selected = i - 1;
        composer.Services.addItem(name);
    }
    if (selected > -1)
        composer.Services.setListIndex(selected);
    else if (composer.Services.listCount() > 0)
        composer.Services.setListIndex(0);
}

void OpenComposer(mainwindow::frmPrefsForwards& main, const QString& mode) {
    const std::optional<ComposerSource> source = selectedSource(main);
    if (!source) return;
    const QString body = store::MessageBodyFile(core::ProfileFolder(), source->account, source->id);
    if (body.isEmpty() || !platform::fileSystem().fileExists(body)) return;
    // A false answer means the user cancelled or the save failed, so the open message stays
    // untouched; nothing has been copied or changed yet.
    if (theWindow() && !theWindow()->OfferToSave()) return;

    const QString copy = FreeWorkingCopy(core::programFolder());
    platform::fileSystem().copy(body, copy);
    const bool take = takesAttachments(*source);
    frmMessage& w = composerWindow();
    w.Owner = &main;
    w.FormatDisplay(source->bodyExtension == QLatin1String(".txt") ? 2 : 1);
    const Recipients recipients = recipientsOf(
        mode, *source, store::MessageDataFile(core::ProfileFolder(), source->account, source->id));

    w.show();
    w.raise();
    w.activateWindow();
    // The attachments first: the page finds its pictures among them as it loads. The page
    // last: a page too large to edit in full is told over a composer already filled in.
    takeAttachments(w, *source, take);
    fill(w, main, mode, *source, recipients);
    w.UseWorkingCopy(copy);
    // Has to come after the boxes are set, or an untouched message would be offered for saving on
    // close.
    w.bChanged = false;
}

// Only the pointer changes: the window it held before is neither closed nor deleted here.
void UseComposerWindow(frmMessage* window) {
    theWindow() = window;
}

// The saver looks the window up when it is called, not now, so it does nothing if no composer is
// open at that moment.
void InstallComposerOpener() {
    mainwindow::SetComposerOpener(&OpenComposer);
    mainwindow::SetComposerSaver([] {
        if (theWindow()) theWindow()->SaveChangesAtProgramEnd();
    });
}

} // namespace composer
