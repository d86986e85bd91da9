#pragma once
// The one place a zip member's stored name becomes text.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace installer {

// Flag bit 11 marks a UTF-8 name; a name made on NTFS (host 11) by a version other than 5.0 is
// Windows-1252; a name made on Unix (host 3) that is valid UTF-8 is UTF-8; any other is code
// page 437, the zip format's own.
QString memberName(const QByteArray& raw, uint16_t flags, uint16_t versionMadeBy);

} // namespace installer
