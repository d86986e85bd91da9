// The outbox sending run against aiosmtpd, which counts the connections it accepts: the run's
// forwards go over one connection, and a refused one costs a new connection, not the rest.
#include "tests/engine/OutboxProfile.h"
#include "tests/support/SmtpServerEnvironment.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

SmtpTestServer* server = nullptr;

SmtpTestServer::Options serverOptions() {
    SmtpTestServer::Options options;
    options.refusedRecipients = {"refused@example.com"};
    return options;
}

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(server, serverOptions()));

// How many messages arrived with each subject.
QMap<QString, int> subjects(const QList<ReceivedMail>& mail) {
    QMap<QString, int> count;
    for (const ReceivedMail& m : mail) {
        const qsizetype at = m.content.indexOf("Subject: ");
        count[QString::fromUtf8(m.content.mid(at + 9, m.content.indexOf('\r', at) - at - 9))]++;
    }
    return count;
}

} // namespace

TEST(SmtpConnectionReuse, ForwardsArriveOnceOverOneConnectionAndARefusalCostsOnlyANewOne) {
    constexpr int kForwards = 25;
    const struct {
        const char* what;
        int refusedAt; // the forward addressed to a refused recipient, or 0
        int connections;
    } cases[] = {{"nothing fails", 0, 1}, {"one refused mid-run", 12, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        OutboxProfile box;
        box.smtpServer(server->port("open"));
        QStringList lines;
        for (int n = 1; n <= kForwards; ++n)
            lines.append(box.record(QStringLiteral("fw%1").arg(n), "1", 0, kAcct, "me@example.com",
                                    n == c.refusedAt ? "refused@example.com" : "to@example.com"));
        box.outbox(lines);

        box.run();

        const QMap<QString, int> arrived = subjects(server->received("open"));
        EXPECT_EQ(arrived.size(), c.refusedAt ? kForwards - 1 : kForwards);
        for (int n = 1; n <= kForwards; ++n) {
            const QString subject = QStringLiteral("Subject, fw%1").arg(n);
            EXPECT_EQ(arrived.value(subject), n == c.refusedAt ? 0 : 1) << subject.toStdString();
            EXPECT_EQ(box.status(QStringLiteral("fw%1").arg(n)), n == c.refusedAt ? "1" : "10");
        }
        EXPECT_EQ(server->connections("open"), c.connections);
    }
}
