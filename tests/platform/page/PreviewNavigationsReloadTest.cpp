// Pages that would load themselves anew or reach out ahead of time, written where libxml2 and the
// engine read the markup differently: each shown in a preview stays the one load it was handed,
// asks for nothing else, and keeps none of what it hid; a jump within a page still works.
#include "platform/page/WebPageView.h"
#include "tests/support/ConnectionListener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WebPageWait.h"

#include <QElapsedTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;
using namespace testing_support;

namespace {

const QByteArray kRefresh = "<meta http-equiv=refresh content=0>";

// The forms, `hidden` being the element the engine must not get; `at` the listener's address.
using Page = std::pair<QByteArray, QByteArray>; // what it is, its markup

QList<Page> hostilePages(const QByteArray& at) {
    const QByteArray preconnect = "<link rel=preconnect href='" + at + "/preconnect'>";
    const QByteArray prefetch = "<link rel=prefetch href='" + at + "/prefetch'>";
    QList<Page> pages;
    for (const QByteArray& hidden : {kRefresh, preconnect, prefetch}) {
        pages.append(Page{"comment opened as closed: " + hidden, "<!-->" + hidden + "-->"});
        pages.append(Page{"comment in a text area: " + hidden,
                          "<textarea><!--</textarea>" + hidden + "--></textarea>"});
        pages.append(Page{"comment in the title: " + hidden,
                          "<title><!--</title>" + hidden + "--></title>"});
    }
    pages.append(Page{"stylesheet preconnect",
                      "<link rel='stylesheet preconnect' href='" + at + "/sheet.css'>"});
    pages.append(Page{"stylesheet prefetch",
                      "<link rel='stylesheet\tprefetch' href='" + at + "/sheet.css'>"});
    pages.append(Page{"end tag in a picture's address in a text area",
                      "<textarea><img src=\"</textarea><meta/http-equiv='refresh'/content='0'>\">"
                      "</textarea>"});
    pages.append(Page{"a style sheet's text inside svg",
                      "<svg><style>" + kRefresh + "p { color: red }</style></svg>"});
    pages.append(Page{"a doctype's identifier",
                      "<!DOCTYPE html SYSTEM \"x>" + kRefresh + "\"><html><body>"});
    return pages;
}

// What the engine built that would reach out: a refresh or any declaration beside the program's
// policy, and a <link> of any kind but a style sheet.
const char kLeftOver[] = "[...document.querySelectorAll('meta[http-equiv]')].filter("
                         "  m => m.httpEquiv.toLowerCase() != 'content-security-policy').length"
                         " + [...document.querySelectorAll('link')].filter("
                         "  l => l.rel.toLowerCase() != 'stylesheet').length";

struct Shown {
    QString what;
    std::unique_ptr<WebPageView> view;
    int loads = 0;
};

} // namespace

TEST(PreviewNavigationsReload, APageThatHidesARefreshOrAHintIsLoadedOnceAndReachesNothing) {
    TempFolder folder;
    ConnectionListener listener;
    const auto pages = hostilePages("http://127.0.0.1:" + QByteArray::number(listener.port()));
    std::vector<Shown> shown;
    // All at once, so one wait covers them all.
    for (int i = 0; i < pages.size(); ++i) {
        const QString page =
            folder.write(QString("m%1.htm").arg(i), pages[i].second + "<p>The last line</p>");
        Shown& one = shown.emplace_back(Shown{pages[i].first, std::make_unique<WebPageView>()});
        one.view->widget()->resize(500, 300);
        one.view->widget()->show();
        ASSERT_EQ(showPage(*one.view, page), Showing::Page) << one.what.toStdString();
        QObject::connect(one.view->enginePage(), &QWebEnginePage::loadStarted,
                         [&loads = one.loads] { ++loads; });
    }
    const auto anyLoad = [&] {
        return std::any_of(shown.begin(), shown.end(), [](const Shown& s) { return s.loads > 0; });
    };
    // A refresh of content 0 comes within milliseconds of the page, again and again.
    EXPECT_FALSE(QTest::qWaitFor(anyLoad, 5000));
    for (Shown& one : shown) {
        SCOPED_TRACE(one.what.toStdString());
        EXPECT_EQ(one.loads, 0);
        EXPECT_EQ(one.view->showing(), Showing::Page);
        EXPECT_EQ(engineAnswer(*one.view, kLeftOver).toInt(), 0);
        EXPECT_TRUE(engineText(*one.view).trimmed().endsWith("The last line"));
    }
    EXPECT_FALSE(listener.connected()) << "a hint reached the listener";
}

TEST(PreviewNavigationsReload, AJumpWithinThePageStillWorks) {
    TempFolder folder;
    const QString page =
        folder.write("m1.htm", "<p><a id=jump href='#end'>To the end</a></p>" +
                                   QByteArray("<p>line</p>").repeated(300) + "<p id=end>End</p>");
    WebPageView view;
    view.widget()->resize(500, 300);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page);
    int loads = 0;
    QObject::connect(view.enginePage(), &QWebEnginePage::loadStarted, [&] { ++loads; });
    engineAnswer(view, "document.getElementById('jump').click()");
    EXPECT_TRUE(QTest::qWaitFor([&] { return engineAnswer(view, "window.scrollY").toInt() > 0; },
                                kPageOutcomeMs));
    EXPECT_EQ(view.enginePage()->url().fragment(), "end");
    EXPECT_EQ(loads, 0);
}
