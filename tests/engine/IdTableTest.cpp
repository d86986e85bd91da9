#include "engine/IdTable.h"

#include <QString>
#include <gtest/gtest.h>

using engine::IdTable;

// Entries and their values survive the index's growth; texts that differ in case, in a
// character beyond ASCII or only by being a prefix are different keys.
TEST(IdTable, EveryTextKeepsItsOwnEntryAndValueThroughGrowth) {
    // Grown from nothing, and past room taken before for a quarter of the keys.
    for (const qsizetype reserved : {0, 5000}) {
        SCOPED_TRACE(reserved);
        IdTable table;
        table.reserve(reserved, reserved * 4);
        const auto key = [](int n) {
            return QStringLiteral("%1id%2")
                .arg(n % 3 == 0 ? QStringLiteral("\u00e9") : QString())
                .arg(n);
        };
        constexpr int kKeys = 20000;
        for (int n = 0; n < kKeys; ++n) {
            const qsizetype entry = table.insert(key(n));
            ASSERT_EQ(entry, n);
            table.value(entry) = quint64(n) * 7;
        }
        EXPECT_EQ(table.size(), kKeys);
        for (int n = 0; n < kKeys; ++n) {
            ASSERT_EQ(table.indexOf(key(n)), n) << n;
            ASSERT_EQ(table.value(n), quint64(n) * 7);
        }
        EXPECT_EQ(table.insert(key(123)), 123); // already there: the same entry, its value kept
        EXPECT_EQ(table.value(123), 123u * 7);
        EXPECT_EQ(table.size(), kKeys);
        EXPECT_EQ(table.indexOf(QStringLiteral("id1")), 1);
        EXPECT_EQ(table.indexOf(QStringLiteral("id10")), 10);
        for (const QString& absent :
             {QStringLiteral("ID1"), QStringLiteral("id"), QStringLiteral("\u00e9id1"),
              QStringLiteral("id1x"), QString()})
            EXPECT_EQ(table.indexOf(absent), -1) << absent.toStdString();

        // Lone surrogates, which UTF-8 cannot hold, still tell two texts apart.
        const QString loneA = QString(QChar(0xd800)) + "x", loneB = QString(QChar(0xdc00)) + "x";
        const qsizetype a = table.insert(loneA);
        EXPECT_NE(table.insert(loneB), a);
        EXPECT_EQ(table.indexOf(loneA), a);
        EXPECT_EQ(table.indexOf(QString(QChar(0xfffd)) + "x"), -1);

        // Longer than a key made without allocating, ASCII and not.
        for (const QString& longer : {QString(300, QLatin1Char('k')), QString(300, QChar(0xe9))}) {
            const qsizetype entry = table.insert(longer);
            EXPECT_EQ(table.indexOf(longer), entry);
            EXPECT_EQ(table.indexOf(longer.chopped(1)), -1);
        }

        table.clear();
        EXPECT_EQ(table.size(), 0);
        EXPECT_EQ(table.indexOf(key(5)), -1);
        EXPECT_EQ(table.insert(QString()), 0); // the empty text is a key like another
        EXPECT_EQ(table.indexOf(QString()), 0);
    }
}
