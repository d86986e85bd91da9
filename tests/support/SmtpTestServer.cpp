/*
 * Runs the Python mail server as a child process and exchanges everything with it through its
 * command line and files. start passes the options as arguments, then waitUntilReady polls the
 * output file for the line that names the ports. After that, received, connections and clear work
 * directly on the mail folder, which has a subfolder for each listener, without asking the
 * process.
 */
#include "tests/support/SmtpTestServer.h"

#include "tests/support/TestCertificate.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <algorithm>
#include <chrono>
#include <thread>

namespace testing_support {

namespace {

// A server starts in a second on a quiet machine; a busy one may take many times that.
constexpr auto kStartTimeout = std::chrono::milliseconds(kBackstopMs);

QString scriptPath() {
    return QStringLiteral(VANTRO_SOURCE_DIR "/tests/support/smtp_test_server.py");
}

// Debian's python, which sees Debian's aiosmtpd (another python may come first on the PATH).
QString python() {
    return QStringLiteral("/usr/bin/python3");
}

} // namespace

QString SmtpTestServer::start(const Options& options) {
    options_ = options;
    QStringList args{scriptPath(), "--folder",   mailFolder(),    "--user",
                     options.user, "--password", options.password};
    for (const QString& refused : options.refusedRecipients)
        args << "--refuse" << refused;
    if (options.replyDelaySeconds > 0)
        args << "--reply-delay" << QString::number(options.replyDelaySeconds);
    if (options.tls) {
        // Made before the child starts, since its arguments name both files; on an error no
        // process is started.
        const QString error = makeTestCertificate(folder_.file("key.pem"), certificate(),
                                                  folder_.file("openssl.log"));
        if (!error.isEmpty()) return error;
        args << "--cert" << certificate() << "--key" << folder_.file("key.pem");
    }
    if (!process_.start(python(), args, outputFile()))
        return QStringLiteral("cannot start ") + python();
    return waitUntilReady();
}

QString SmtpTestServer::waitUntilReady() {
    const auto until = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
        const QByteArray output = readBytes(outputFile());
        const qsizetype ready = output.indexOf("READY ");
        // The line counts only once its newline is there, so a half-written one is not parsed and
        // a port is not cut short.
        const qsizetype end = ready < 0 ? -1 : output.indexOf('\n', ready);
        if (end >= 0) {
            const QStringList words =
                QString::fromUtf8(output.mid(ready, end - ready)).trimmed().split(' ');
            // "READY open=4001 auth=4002" gives ports_["open"] = 4001 and ports_["auth"] = 4002;
            // mid(1) skips the word READY.
            for (const QString& word : words.mid(1))
                ports_[word.section('=', 0, 0)] = word.section('=', 1).toInt();
            return {};
        }
        // A child that has exited ends the wait early. Its output goes into the message, as it may
        // hold the reason.
        if (!process_.running() || std::chrono::steady_clock::now() >= until)
            return QStringLiteral("smtp_test_server.py did not start: ") +
                   QString::fromUtf8(output);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void SmtpTestServer::stop() {
    process_.stop();
}

QList<ReceivedMail> SmtpTestServer::received(const QString& listener) const {
    QDir dir(mailFolder() + '/' + listener);
    QStringList names = dir.entryList({"*.eml"}, QDir::Files);
    // Sorted by number, since as text "10.eml" would come before "2.eml".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section('.', 0, 0).toInt() < b.section('.', 0, 0).toInt();
    });
    QList<ReceivedMail> mails;
    for (const QString& name : names) {
        const QString base = dir.filePath(name.section('.', 0, 0));
        // The first line is the sender, the others are the recipients. A missing or empty file
        // gives an empty sender and no recipients.
        QStringList envelope =
            QString::fromUtf8(readBytes(base + ".env")).split('\n', Qt::SkipEmptyParts);
        ReceivedMail mail;
        mail.mailFrom = envelope.value(0);
        mail.rcptTos = envelope.mid(1);
        mail.content = readBytes(base + ".eml");
        mails.append(mail);
    }
    return mails;
}

int SmtpTestServer::connections(const QString& listener) const {
    // Each connection is counted by its .conn file; a listener without a folder gives 0.
    return int(QDir(mailFolder() + '/' + listener).entryList({"*.conn"}, QDir::Files).size());
}

void SmtpTestServer::clear() {
    // The names come from the start line, so before a successful start there is nothing to clear.
    // The folders themselves stay.
    for (const QString& listener : ports_.keys()) {
        QDir dir(mailFolder() + '/' + listener);
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
    }
}

} // namespace testing_support
