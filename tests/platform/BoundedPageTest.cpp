#include "platform/BoundedPage.h"

#include <gtest/gtest.h>

using platform::boundedPage;
using platform::PageBounds;
using platform::shortenedNote;

namespace {

QString repeated(const QString& piece, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(BoundedPage, APageWithinTheBoundsPassesAsItStands) {
    for (const QString& page :
         {QString("<p>Hello <b>you</b></p>"), QString("plain text, no markup"),
          repeated("<table><tr><td>", PageBounds::kMaxTableDepth) + "inner",
          "<p>" + repeated("word ", 20000) + "</p>"})
        EXPECT_EQ(boundedPage(page), page) << page.left(80).toStdString();
}

TEST(BoundedPage, WhatLiesBeyondTheBoundsIsFlattenedBrokenOrCut) {
    const struct {
        const char* what;
        QString page;
        QString keeps;  // text still on the page
        QString loses;  // text no longer on it
        bool shortened; // ends with the note
    } cases[] = {
        {"tables nested too deep",
         repeated("<table><tr><td>t", PageBounds::kMaxTableDepth) + "<table><tr><td>deepest",
         "deepest", "<table><tr><td>deepest", true},
        {"elements nested too deep", repeated("<div>", PageBounds::kMaxDepth + 5) + "bottom",
         "bottom", QString(), true},
        {"a run with nowhere to break", "<p>" + QString(3 * PageBounds::kMaxRun, 'x') + "</p>",
         QString(PageBounds::kMaxRun, 'x') + QChar(0x200B), QString(PageBounds::kMaxRun + 1, 'x'),
         false},
        {"more text than a page may lay out",
         "<p>first " + repeated("more words ", PageBounds::kMaxLayoutWork / 10) + "</p><p>last</p>",
         "first more words", "last", true},
        {"more markup than a page may hold",
         "<p>first</p>" + QString(PageBounds::kMaxChars, ' ') + "<p>last</p>", "first", "last",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bounded = boundedPage(c.page);
        EXPECT_TRUE(bounded.contains(c.keeps));
        if (!c.loses.isEmpty()) {
            EXPECT_FALSE(bounded.contains(c.loses));
        }
        EXPECT_EQ(bounded.contains(shortenedNote()), c.shortened);
    }
}
