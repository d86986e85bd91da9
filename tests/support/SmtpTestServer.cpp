#include "tests/support/SmtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <algorithm>

namespace testing_support {

namespace {

QString scriptPath() {
    return QStringLiteral(VANTRO_SOURCE_DIR "/tests/support/smtp_test_server.py");
}

// Debian's python, which sees Debian's aiosmtpd (another python may come first on the PATH).
QString python() {
    return QStringLiteral("/usr/bin/python3");
}

} // namespace

QString SmtpTestServer::makeCertificate() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "2", "-subj", "/CN=localhost", "-addext",
                   "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", folder_.file("key.pem"),
                   "-out", certificate()});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return QStringLiteral("openssl failed: ") + openssl.readAllStandardError();
    return {};
}

QString SmtpTestServer::start(const Options& options) {
    options_ = options;
    QStringList args{scriptPath(), "--folder",   mailFolder(),    "--user",
                     options.user, "--password", options.password};
    for (const QString& refused : options.refusedRecipients)
        args << "--refuse" << refused;
    if (options.tls) {
        if (const QString error = makeCertificate(); !error.isEmpty()) return error;
        args << "--cert" << certificate() << "--key" << folder_.file("key.pem");
    }
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(python(), args);
    if (!process_.waitForStarted(10000)) return QStringLiteral("cannot start ") + python();

    QDeadlineTimer deadline(30000);
    while (!process_.canReadLine()) {
        if (process_.state() != QProcess::Running || deadline.hasExpired() ||
            !process_.waitForReadyRead(int(deadline.remainingTime())))
            return QStringLiteral("smtp_test_server.py did not start: ") +
                   process_.readAllStandardError();
    }
    const QStringList words = QString::fromUtf8(process_.readLine()).trimmed().split(' ');
    if (words.value(0) != QLatin1String("READY")) return QStringLiteral("unexpected start line");
    for (const QString& word : words.mid(1))
        ports_[word.section('=', 0, 0)] = word.section('=', 1).toInt();
    return {};
}

void SmtpTestServer::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel(); // the server ends when its input ends
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QList<ReceivedMail> SmtpTestServer::received(const QString& listener) const {
    QDir dir(mailFolder() + '/' + listener);
    QStringList names = dir.entryList({"*.eml"}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section('.', 0, 0).toInt() < b.section('.', 0, 0).toInt();
    });
    QList<ReceivedMail> mails;
    for (const QString& name : names) {
        const QString base = dir.filePath(name.section('.', 0, 0));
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

void SmtpTestServer::clear() {
    for (const QString& listener : ports_.keys()) {
        QDir dir(mailFolder() + '/' + listener);
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
    }
}

} // namespace testing_support
