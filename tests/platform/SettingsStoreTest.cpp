/*
 * Checks that settings written by section and key come back unchanged through the same store,
 * another store on the same file, or a store on a copy of it. A table of awkward keys and values
 * is written whole and then read whole, so entries that collide show up as wrong values. The
 * remaining tests cover fallbacks, refused and failed writes, and where the default store keeps
 * its file. Each test works in its own temporary folder.
 */
#include "platform/SettingsStore.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TempFolder;

namespace {

struct Entry {
    QString section;
    QString key;
    QString value;
};

// Keys that mean something to an INI file or to QSettings, and values that do too.
const QList<Entry> kEntries = {
    {"Settings", "lProfile", "Default"},
    {"Attachments", "a=b]c\nd", "True"},
    {"Attachments", "[x]", "key in brackets"},
    {"Attachments", "a/b", "slash"},
    {"Attachments", "a\\b", "backslash"},
    {"Attachments", "a%2Fb", "percent"},
    {"Attachments", "A/B", "upper case"},
    {"Attachments", " .pdf ", "blanks"},
    {"Attachments", ";#comment", "comment signs"},
    {"Attachments", QString::fromUtf8("r\u00e9sum\u00e9.\u20ac"), "beyond ASCII"},
    {"Settings", "SaveFolder", "/home/u/Mail, old; \"quoted\""},
    {"Settings", "Multi", "line one\r\nline two"},
    {"Settings", "Variant", "@Variant(garbage)"},
    {"Settings", "Empty", ""},
    {"Running", "Runpath", "/opt/vantro/Default"},
    {"AdvSettings", "TabStrip1", "2"},
};

void writeAll(SettingsStore& store) {
    // A failed assertion leaves only this helper, not the test that called it; expectAll then
    // reports the entries that were not written.
    for (const Entry& e : kEntries)
        ASSERT_TRUE(store.setValue(e.section, e.key, e.value)) << e.key.toStdString();
}

void expectAll(SettingsStore& store) {
    for (const Entry& e : kEntries) {
        // The fallback "missing" differs from every stored value, so the entry with an empty value
        // passes only if it was really stored. Likewise "a/b", "a\b", "a%2Fb" and "A/B" must stay
        // four separate keys, or a later write would replace an earlier value.
        EXPECT_EQ(store.value(e.section, e.key, "missing"), e.value)
            << e.section.toStdString() << " / " << e.key.toStdString();
    }
}

} // namespace

TEST(SettingsStore, ValuesRoundTripThroughANewStoreOnTheSameFile) {
    TempFolder folder;
    const QString path = folder.file("Vantro.ini");
    {
        IniSettingsStore writer(path);
        writeAll(writer);
    }
    IniSettingsStore reader(path);
    expectAll(reader);

    // A copy under another name has no in-process cache behind it: this reads the disk.
    const QString copy = folder.file("copy.ini");
    ASSERT_TRUE(QFile::copy(path, copy));
    IniSettingsStore fromDisk(copy);
    expectAll(fromDisk);
}

TEST(SettingsStore, AnotherStoreSeesLaterWrites) {
    TempFolder folder;
    IniSettingsStore first(folder.file("Vantro.ini"));
    IniSettingsStore second(folder.file("Vantro.ini"));
    // This read comes before the write on purpose: the second store has already looked at the
    // file, so the next read shows that it notices a change and not just a first load.
    EXPECT_EQ(second.value("Running", "Runpath", "none"), "none");
    ASSERT_TRUE(first.setValue("Running", "Runpath", "/p/Default"));
    EXPECT_EQ(second.value("Running", "Runpath"), "/p/Default");
    ASSERT_TRUE(second.setValue("Running", "Runpath", ""));
    // A stored empty string counts as a value, so the fallback "none" must not appear.
    EXPECT_EQ(first.value("Running", "Runpath", "none"), "");
}

TEST(SettingsStore, MissingOrNamelessValuesGiveTheFallback) {
    TempFolder folder;
    IniSettingsStore store(folder.file("Vantro.ini"));
    EXPECT_EQ(store.value("Settings", "frmPrefsForwardsWidth", "12000"), "12000");
    EXPECT_FALSE(store.setValue("", "key", "v"));
    EXPECT_FALSE(store.setValue("Settings", "", "v"));
    EXPECT_EQ(store.value("Settings", "", "fallback"), "fallback");
    ASSERT_TRUE(store.setValue("Settings", "TabStrip1", "3"));
    EXPECT_EQ(store.value("settings", "TabStrip1", "1"), "1"); // case counts
    EXPECT_EQ(store.value("Settings", "tabstrip1", "1"), "1");
}

TEST(SettingsStore, AFailedWriteIsReportedAndStoresNothing) {
    TempFolder folder;
    // A file where the store's folder should be: tests run as root, so permissions would not do.
    folder.write("blocker", "not a folder");
    IniSettingsStore store(folder.file("blocker/Vantro.ini"));
    EXPECT_FALSE(store.setValue("Settings", "lProfile", "Work"));
    // The refused value must not linger in memory either: the same store still answers with the
    // fallback.
    EXPECT_EQ(store.value("Settings", "lProfile", "Default"), "Default");
}

TEST(SettingsStore, TheUsersStoreLivesInTheConfigFolder) {
    TempFolder config;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // Set before the store is constructed without a path, so that its file lands in the temporary
    // folder and not in the user's own settings.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // A destructor puts the variable back even when an assertion returns early. qgetenv gives a
    // null array for an unset variable and an empty one for a variable set to nothing, hence
    // isNull.
    struct Restore {
        QByteArray value;
        ~Restore() {
            value.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", value);
        }
    } restore{before};
    IniSettingsStore store;
    EXPECT_EQ(store.fileName(), config.file("Vantro/Vantro.ini"));
    ASSERT_TRUE(store.setValue("Settings", "lProfile", "Work"));
    EXPECT_TRUE(QFile::exists(config.file("Vantro/Vantro.ini")));
    // A store given the path outright finds the value, so the default store wrote to that very
    // file.
    EXPECT_EQ(IniSettingsStore(config.file("Vantro/Vantro.ini")).value("Settings", "lProfile"),
              "Work");
}
