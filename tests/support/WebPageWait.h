#pragma once
// Waiting on the page engine of a WebPageView: the page shown (or the notice in its place), the
// text the engine itself gives for it, and what the engine says about the page's elements.

#include "platform/page/BrowserView.h"
#include "platform/page/WebPageView.h"
#include "tests/support/CpuStopwatch.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

namespace testing_support {

using Showing = platform::WebPageView::Showing;

// How long a test waits on the wall clock for a page or the notice in its place: the view's own
// bound on the clock, and a minute more. A renderer that gets a small share of a busy machine
// takes minutes for what takes it a second alone, and the view then still ends in one of the two.
constexpr int kPageOutcomeMs = int(platform::WebPageView::kGiveUpAfter.count()) + 60000;

// The most CPU time in ms the engine may work on one page up to the page or the notice: a third
// of what a renderer that no budget stopped would do on a quiet machine up to the view's clock
// bound, and more than three times what the longest page (a letter of 8 MB) costs the renderer
// and this process when the renderer spends its whole budget on it.
constexpr qint64 kEngineWorkMs = platform::WebPageView::kGiveUpAfter.count() / 3;

// Navigates, waits for documentComplete and then for the page or the notice on screen, at most
// `ms` on the wall clock; returns what the view shows then. How long showing takes is measured
// with EngineWork.
inline Showing showPage(platform::WebPageView& view, const QString& address,
                        int ms = kPageOutcomeMs) {
    QSignalSpy done(&view, &platform::BrowserView::documentComplete);
    QList<Showing> changes;
    const auto watch = QObject::connect(&view, &platform::WebPageView::showingChanged,
                                        [&](Showing now) { changes << now; });
    view.navigate(address);
    const bool ended = QTest::qWaitFor(
        [&] {
            return done.count() > 0 && !changes.isEmpty() &&
                   (changes.last() == Showing::Page || changes.last() == Showing::Notice);
        },
        ms);
    QObject::disconnect(watch);
    EXPECT_TRUE(ended) << "neither the page nor the notice within " << ms << " ms";
    return view.showing();
}

// A stopwatch of the work of the view's page engine: the CPU time of this process, where the
// engine's own threads run, and of the renderers of the view's page. The renderer is read every
// 10 ms as the window's thread takes its events, so one the view drops with its page (for the
// notice) still counts what it did.
class EngineWork {
public:
    explicit EngineWork(platform::WebPageView& view)
        : cpu_([&view]() -> QList<qint64> {
              const QWebEnginePage* page = view.enginePage();
              return {page ? page->renderProcessPid() : 0};
          }) {
        QObject::connect(&readings_, &QTimer::timeout, [this] { cpu_.read(); });
        readings_.start(10);
    }
    qint64 elapsedMs() { return cpu_.elapsedMs(); }

private:
    CpuStopwatch cpu_;
    QTimer readings_;
};

// The text the engine gives for the page it shows.
inline QString engineText(platform::WebPageView& view) {
    QWebEnginePage* page = view.enginePage();
    if (!page) return {};
    QString text;
    bool got = false;
    page->toPlainText([&](const QString& t) {
        text = t;
        got = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return got; }, kPageOutcomeMs));
    return text;
}

// What `script` gives, run beside the page (the page's own scripts stay off).
inline QVariant engineAnswer(platform::WebPageView& view, const QString& script) {
    QWebEnginePage* page = view.enginePage();
    if (!page) return {};
    QVariant answer;
    bool got = false;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        answer = v;
        got = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return got; }, kPageOutcomeMs));
    return answer;
}

// The width in pixels of picture `index` as the engine loaded it; 0 for one that did not load.
inline int loadedPictureWidth(platform::WebPageView& view, int index) {
    return engineAnswer(
               view, QStringLiteral("document.images[%1] ? document.images[%1].naturalWidth : -1")
                         .arg(index))
        .toInt();
}

} // namespace testing_support
