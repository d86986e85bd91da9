// The main window's pictures. Until the program carries pictures of its own they are drawn
// from the widget style's standard set, one distinct picture per use.
#include "mainwindow/frmPrefsForwards.h"

#include <QStyle>

namespace mainwindow {

void frmPrefsForwards::FillImageLists() {
    const auto picture = [this](QStyle::StandardPixmap which) {
        return style()->standardIcon(which);
    };

    // The toolbar's pictures by number: 1 Send / Rcv, 2 Stop, 4 Reply, 5 Forward, 6 Delete,
    // 10 Edit, 11 attachments; the numbers between are not used by the toolbar.
    const QStyle::StandardPixmap toolbar[] = {
        QStyle::SP_BrowserReload, QStyle::SP_BrowserStop,
        QStyle::SP_FileIcon,      QStyle::SP_ArrowBack,
        QStyle::SP_ArrowForward,  QStyle::SP_TrashIcon,
        QStyle::SP_FileIcon,      QStyle::SP_FileIcon,
        QStyle::SP_FileIcon,      QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DirOpenIcon,
    };
    for (QStyle::StandardPixmap which : toolbar)
        ImageList10.add(picture(which));

    // The message rows' pictures by key: one per message state, and the attachment clip.
    const std::pair<const char*, QStyle::StandardPixmap> rows[] = {
        {"sent", QStyle::SP_DialogApplyButton},
        {"forwarded", QStyle::SP_ArrowForward},
        {"deleted", QStyle::SP_TrashIcon},
        {"alert", QStyle::SP_MessageBoxWarning},
        {"drafts", QStyle::SP_FileDialogContentsView},
        {"autoresponder", QStyle::SP_ArrowBack},
        {"forwardauto", QStyle::SP_MediaSeekForward},
        {"outbox", QStyle::SP_ArrowUp},
        {"forwarded_sent", QStyle::SP_MediaSkipForward},
        {"autoresponder_sent", QStyle::SP_MediaSkipBackward},
        {"undelivered", QStyle::SP_MessageBoxCritical},
        {"clip", QStyle::SP_DirOpenIcon},
    };
    for (const auto& [key, which] : rows)
        ImageList2.add(picture(which), QString::fromLatin1(key));

    mView.setPicture(picture(QStyle::SP_FileDialogListView));
    mView1.setPicture(picture(QStyle::SP_FileDialogListView));
    mPrint.setPicture(picture(QStyle::SP_DialogSaveButton));
    mPrint1.setPicture(picture(QStyle::SP_DialogSaveButton));
    schedon.setPicture(picture(QStyle::SP_MediaPlay));
    schedoff.setPicture(picture(QStyle::SP_MediaPause));
}

} // namespace mainwindow
