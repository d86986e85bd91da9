/*
 * Checks how layout numbers such as splitter positions are kept as text in the "Settings" section,
 * using a fake store installed for each test. Reading separates three outcomes: the default, a
 * number, or no value.
 */
#include "core/LayoutSettings.h"
#include "tests/support/FakeSettingsStore.h"

#include <gtest/gtest.h>

using core::StoredLayoutNumber;
using core::StoreLayoutNumber;

namespace {

class StartupLayoutNumbers : public testing::Test {
protected:
    testing_support::FakeSettingsStore store;
    platform::ScopedService<platform::SettingsStore> installed{store};
};

} // namespace

// The default serves only when nothing is stored. Text that is not wholly a finite number, the
// empty string included, gives nullopt and not the 3000 passed in; blanks around a number are
// allowed.
TEST_F(StartupLayoutNumbers, StoredTextIsANumberOrLeavesTheItemAlone) {
    EXPECT_EQ(StoredLayoutNumber("TabStrip1", 1), 1) << "nothing stored: the default";
    struct Case {
        const char* stored;
        std::optional<double> read;
    };
    for (const Case& c :
         {Case{"12000", 12000}, Case{" 7 ", 7}, Case{"2.5", 2.5}, Case{"-300", -300},
          Case{"", std::nullopt}, Case{"wide", std::nullopt}, Case{"7 Days", std::nullopt},
          Case{"2,5", std::nullopt}, Case{"nan", std::nullopt}, Case{"inf", std::nullopt}}) {
        store.setValue("Settings", "imgSplitter1Top", c.stored);
        EXPECT_EQ(StoredLayoutNumber("imgSplitter1Top", 3000), c.read) << c.stored;
    }
}

TEST_F(StartupLayoutNumbers, NumbersAreStoredAsDecimalTextInTheSettingsSection) {
    EXPECT_TRUE(StoreLayoutNumber("frmPrefsForwardsWidth", 12000));
    EXPECT_TRUE(StoreLayoutNumber("imgSplitter1Top", 2.5));
    EXPECT_TRUE(StoreLayoutNumber("imgSplitter2Top", -45));
    EXPECT_EQ(store.value("Settings", "frmPrefsForwardsWidth"), "12000");
    EXPECT_EQ(store.value("Settings", "imgSplitter1Top"), "2.5");
    EXPECT_EQ(store.value("Settings", "imgSplitter2Top"), "-45");
    store.writable = false;
    EXPECT_FALSE(StoreLayoutNumber("frmPrefsForwardsWidth", 9000));
    // The refused write leaves the earlier 12000 in place.
    EXPECT_EQ(StoredLayoutNumber("frmPrefsForwardsWidth", 0), 12000);
}
