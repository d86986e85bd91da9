#pragma once
// A composer on the editor double, with the dialogs and pop-up menus scripted.

#include "composer/frmMessage.h"
#include "platform/editor/TextEditHtmlEditor.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHtmlEditor.h"
#include "tests/support/FakeMenuPopup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace testing_support {

class ComposerFixture : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> scopedDialogs{dialogs};
    FakeMenuPopup popups;
    platform::ScopedService<platform::controls::MenuPopup> scopedPopups{popups};
    TempFolder folder;
    FakeHtmlEditor editor;
    composer::frmMessage w{&editor};

    platform::controls::ToolbarButton& tlb1(const char* key) {
        return *w.tlb1.button(QString::fromLatin1(key));
    }
    platform::controls::ToolbarButton& tlb2(const char* key) {
        return *w.tlb2.button(QString::fromLatin1(key));
    }
};

// The window's own editor, once the page at `path` is loaded and its display change is in.
inline platform::TextEditHtmlEditor* loadRealEditor(composer::frmMessage& w, const QString& path) {
    auto& editor = static_cast<platform::TextEditHtmlEditor&>(w.DHTMLEdit1);
    QSignalSpy complete(&editor, &platform::HtmlEditor::documentComplete);
    editor.loadDocument(path);
    // The editor reports changes while the page is laid out too: the page's own comes after it.
    if (!complete.wait(testing_support::kBackstopMs)) return nullptr;
    QSignalSpy changed(&editor, &platform::HtmlEditor::displayChanged);
    return changed.wait(testing_support::kBackstopMs) ? &editor : nullptr;
}

} // namespace testing_support
