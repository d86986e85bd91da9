/*
 * Runs openssl once as a child process and turns its exit status into the result: an empty string
 * for 0, otherwise a message ending in the log's text.
 */
#include "tests/support/TestCertificate.h"

#include "tests/support/ChildProcess.h"

#include <QFile>

namespace testing_support {

QString makeTestCertificate(const QString& keyFile, const QString& certificateFile,
                            const QString& logFile) {
    // -nodes leaves the key unencrypted, so a server can load it without a passphrase.
    const int status = ChildProcess::run(
        QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-days", "2", "-subj", "/CN=localhost", "-addext",
         "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", keyFile, "-out", certificateFile},
        logFile);
    if (status == 0) return {};
    QFile log(logFile);
    // A log that cannot be opened adds nothing; the fixed text still marks the failure.
    const QString output = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : "";
    return QStringLiteral("openssl could not make a certificate: ") + output;
}

} // namespace testing_support
