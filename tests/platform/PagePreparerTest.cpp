// A newer page handed to the preview's worker supersedes the older one: the older stops at its
// next step, its facts never come, and its memory goes, while the newer's come as written. The
// newer page is handed in from the file system's read of the older, so where the older is when
// it comes is certain: amid its read of a long letter, or right at the read's end, before the
// letter is decoded and parsed (which would take many times the memory of the file's bytes).
#include "platform/page/PagePreparer.h"
#include "platform/FileSystem.h"
#include "platform/Service.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using namespace platform;
using namespace testing_support;

namespace {

constexpr int kAtTheEnd = -1;
constexpr qint64 kMB = 1024 * 1024;

// The real file system, handing the newer page in during its read of `path`: after block
// `handInAfter`, or kAtTheEnd once the read is over. Notes what the heap held as the read of
// `path` began and as it ended.
class HandsInDuringARead : public RealFileSystem {
public:
    QString path;
    int handInAfter = kAtTheEnd;
    std::function<void()> handIn;
    qint64 heapAtStart = 0;
    qint64 heapAtEnd = 0;

    bool readBlocks(const QString& read, const std::function<void(QByteArrayView)>& take) override {
        if (read != path) return RealFileSystem::readBlocks(read, take);
        heapAtStart = heapInUseBytes();
        int blocks = 0;
        const bool ok = RealFileSystem::readBlocks(read, [&](QByteArrayView block) {
            take(block);
            if (++blocks == handInAfter) handIn();
        });
        heapAtEnd = heapInUseBytes();
        if (handInAfter == kAtTheEnd) handIn();
        return ok;
    }
};

} // namespace

TEST(PagePreparer, ANewerPageSupersedesTheOlderAtItsNextStep) {
    const struct {
        const char* when;
        int handInAfter;
    } rows[] = {{"amid the older's read", 1}, {"at the end of the older's read", kAtTheEnd}};
    TempFolder folder;
    // A letter of 8 MB of short bold words: parsed, it takes hundreds of megabytes.
    const QString older = folder.write("m1.htm", QByteArray("<b>w</b> ").repeated(8 * kMB / 9));
    const QString newer = folder.write("m2.htm", "<p>The newer page</p>");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        HandsInDuringARead files;
        const ScopedService<FileSystem> useFiles(files);
        PagePreparer preparer(8 * kMB, "cut");
        std::atomic<int> olderFacts = 0;
        std::mutex got;
        std::optional<QString> newerText;
        files.path = older;
        files.handInAfter = row.handInAfter;
        files.handIn = [&] {
            preparer.prepare(newer, [&](PagePreparer::Facts facts) {
                std::lock_guard lock(got);
                newerText = facts.bodyText;
            });
        };
        resetPeak();
        const qint64 residentKb = statusKb("VmRSS");
        const qint64 heapBefore = heapInUseBytes();
        preparer.prepare(older, [&](PagePreparer::Facts) { ++olderFacts; });
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard lock(got);
            return newerText.has_value();
        }));
        EXPECT_EQ(newerText->trimmed(), "The newer page");
        EXPECT_EQ(olderFacts, 0);
        if (row.handInAfter != kAtTheEnd) {
            EXPECT_LT(files.heapAtEnd - files.heapAtStart, kMB)
                << "bytes the older kept of its read after it was superseded";
        }
        // Its 8 MB are read, but never decoded nor parsed, and gone once the newer's facts come.
        EXPECT_LT(statusKb("VmHWM") - residentKb, 100 * 1024) << "kB more resident at the peak";
        EXPECT_LT(heapInUseBytes() - heapBefore, kMB) << "bytes the older left on the heap";
    }
}
