#pragma once
// Checks of the BrowserView contract that every real view must pass.

#include "platform/page/BrowserView.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

// Pages at addresses of every form a caller passes (a query, odd characters, a missing file,
// none): each reports its address exactly as navigated, from the event loop, in the order
// navigate, download, document, with its visible text in place. `shown` then checks what the
// view shows for the page whose visible text is `text`.
inline void
checkReportsAddressesAsNavigated(platform::BrowserView& view,
                                 const std::function<void(const QString& text)>& shown) {
    TempFolder folder;
    folder.write("welcome.htm", "<p>Welcome</p>");
    folder.write("deleted.htm", "<p>This message was deleted</p>");
    folder.write("odd #name% 1.htm", "<p>Odd</p>");
    const struct {
        QString address;
        QString text;
    } cases[] = {
        {folder.file("welcome.htm"), "Welcome"},
        {folder.file("deleted.htm") + "?%2Ftmp%2Fp%2Fid1.htm?x", "This message was deleted"},
        {folder.file("deleted.htm?"), "This message was deleted"},
        {folder.file("odd #name% 1.htm"), "Odd"},
        {folder.file("missing.htm"), ""},
        {"", ""},
    };
    using platform::BrowserView;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        QStringList order;
        QStringList addresses;
        const auto a = QObject::connect(&view, &BrowserView::navigateComplete,
                                        [&](const QString& s) { order << "navigate" << s; });
        const auto b =
            QObject::connect(&view, &BrowserView::downloadComplete, [&] { order << "download"; });
        const auto d = QObject::connect(&view, &BrowserView::documentComplete,
                                        [&](const QString& s) { order << "document" << s; });
        QSignalSpy completed(&view, &BrowserView::documentComplete);
        view.navigate(c.address);
        EXPECT_EQ(completed.count(), 0) << "reported from inside navigate()";
        EXPECT_EQ(view.locationUrl(), c.address);
        EXPECT_TRUE(completed.wait(kBackstopMs));
        EXPECT_EQ(order, QStringList({"navigate", c.address, "download", "document", c.address}));
        EXPECT_EQ(view.bodyText(), c.text);
        shown(c.text);
        QObject::disconnect(a);
        QObject::disconnect(b);
        QObject::disconnect(d);
    }
}

} // namespace testing_support
