// Reply, Forward and Edit: each hands its mode to the composer's opener; the shutdown's save of
// an open composer.
#include "mainwindow/ComposerOpener.h"
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

namespace {

ComposerOpener& opener() {
    static ComposerOpener theOpener;
    return theOpener;
}

ComposerSaver& saver() {
    static ComposerSaver theSaver;
    return theSaver;
}

void open(frmPrefsForwards& window, const QString& mode) {
    if (opener()) opener()(window, mode);
}

} // namespace

void SetComposerOpener(ComposerOpener composerOpener) {
    opener() = std::move(composerOpener);
}

void SetComposerSaver(ComposerSaver composerSaver) {
    saver() = std::move(composerSaver);
}

void frmPrefsForwards::SaveOpenComposer() {
    if (saver()) saver()();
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
