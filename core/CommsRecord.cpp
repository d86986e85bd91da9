#include "core/CommsRecord.h"

#include "core/Module1.h"
#include "platform/TextFile.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace core {

namespace {

// The fields in file order. Every field passes through the field escaping, not only the texts:
// a port typed as "1,100" must not split the record. A number or flag never holds the escaped
// sequences, so files written before read the same.
constexpr std::array<QString CommsRecord::*, kCommsRecordFields> kFields{
    &CommsRecord::PopServer,        &CommsRecord::UserName,
    &CommsRecord::Password,         &CommsRecord::SmtpServer,
    &CommsRecord::LeaveOnServer,    &CommsRecord::PopPort,
    &CommsRecord::SmtpPort,         &CommsRecord::Apop,
    &CommsRecord::RememberPassword, &CommsRecord::SmtpAuth,
    &CommsRecord::SmtpUsePopLogon,  &CommsRecord::SmtpLogin,
    &CommsRecord::SmtpPassword,
};

} // namespace

std::optional<CommsRecord> ReadCommsRecord(const QString& path) {
    if (!FileExists(path)) return std::nullopt;
    const QStringList lines = platform::readLines(path);
    CommsRecord record;
    const QStringList stored =
        lines.isEmpty() || lines[0].isEmpty() ? QStringList() : lines[0].split(u',');
    record.fieldCount = static_cast<int>(std::min<qsizetype>(stored.size(), kCommsRecordFields));
    for (int i = 0; i < record.fieldCount; ++i)
        record.*kFields[i] = UnescapeField(stored[i]);
    return record;
}

QString CommsRecordLine(const CommsRecord& record, int fields) {
    QStringList out;
    for (int i = 0; i < std::clamp(fields, 1, kCommsRecordFields); ++i)
        out.append(EscapeField(record.*kFields[i]));
    return out.join(u',');
}

bool WriteCommsRecord(const QString& path, const CommsRecord& record, int fields) {
    if (path.isEmpty()) return false;
    // The record holds passwords: other local users must not read it.
    return platform::writeLines(path, {CommsRecordLine(record, fields)},
                                platform::NewFileMode::OwnerOnly);
}

} // namespace core
