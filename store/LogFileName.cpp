#include "store/LogFileName.h"

#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"

namespace store {

namespace {

// True when a line of the log options selects one log a day. Every line counts; a later line
// never turns the daily mode off.
bool wantsDailyLogs(const QStringList& lines) {
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(u',');
        if (fields.size() < 3) continue;
        if (fields[0] == u"PLog" && fields[1] == u"0" && fields[2] == u"True") return true;
    }
    return false;
}

} // namespace

QString GetLogFileName(const QString& profileFolder, const QString& logName) {
    const QString single = platform::childPath(profileFolder, logName);
    const QString options = core::LogOptionsFile(profileFolder);
    if (!core::FileExists(options)) return single;

    if (wantsDailyLogs(core::ReadFileLines(options))) {
        const QString day = platform::clock().now().date().toString(QStringLiteral("yyyy-MM-dd"));
        return platform::childPath(profileFolder, day + logName);
    }
    if (core::FileExists(single)) platform::fileSystem().remove(single);
    return single;
}

} // namespace store
