#pragma once
// The self-signed certificate the TLS test servers present: for "localhost" and 127.0.0.1,
// valid for two days, made with openssl.

#include <QString>

namespace testing_support {

// Writes the private key to `keyFile` and the certificate (PEM) to `certificateFile`; openssl's
// output goes to `logFile`. "" on success, else what failed.
QString makeTestCertificate(const QString& keyFile, const QString& certificateFile,
                            const QString& logFile);

} // namespace testing_support
