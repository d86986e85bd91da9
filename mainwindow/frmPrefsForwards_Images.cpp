// The main window's pictures. Until the program carries pictures of its own they are drawn
// from the widget style's standard set, one distinct picture per use; the view-options camera
// is drawn here in its two looks.
#include "mainwindow/frmPrefsForwards.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace mainwindow {

namespace {

// The view-options picture: a small camera in `body` colour.
QIcon camera(const QColor& body) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 2, 2);
    painter.drawRect(QRectF(5.5, 2.5, 5, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(8, 9), 2.5, 2.5);
    return QIcon(picture);
}

} // namespace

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

    CameraGrey.setPicture(camera(QColor(160, 160, 160)));
    CameraYellow.setPicture(camera(QColor(255, 210, 0)));
    mView.setPicture(CameraGrey.picture());
    mView1.setPicture(CameraGrey.picture());
    mPrint.setPicture(picture(QStyle::SP_DialogSaveButton));
    mPrint1.setPicture(picture(QStyle::SP_DialogSaveButton));
    schedon.setPicture(picture(QStyle::SP_MediaPlay));
    schedoff.setPicture(picture(QStyle::SP_MediaPause));
}

} // namespace mainwindow
