// Reply, Forward and Edit: each hands its mode to the composer's opener.
#include "mainwindow/ComposerOpener.h"
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

namespace {

ComposerOpener& opener() {
    static ComposerOpener theOpener;
    return theOpener;
}

void open(frmPrefsForwards& window, const QString& mode) {
    if (opener()) opener()(window, mode);
}

} // namespace

void SetComposerOpener(ComposerOpener composerOpener) {
    opener() = std::move(composerOpener);
}

void frmPrefsForwards::ReplyToMessage() {
    open(*this, QStringLiteral("reply"));
}

void frmPrefsForwards::ForwardMessage() {
    open(*this, QStringLiteral("forward"));
}

void frmPrefsForwards::EditMessage() {
    open(*this, QStringLiteral("edit"));
}

} // namespace mainwindow
