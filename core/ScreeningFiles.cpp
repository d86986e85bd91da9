#include "core/ScreeningFiles.h"

#include "core/Module1.h"
#include "core/OptionFile.h"
#include "platform/TextFile.h"

namespace core {

ScreeningOptions ReadScreeningOptions(const QString& path) {
    ScreeningOptions options;
    for (const QStringList& f : ReadOptionFields(path)) {
        if (f[0] == u"Ptypes" && f[2] == u"True")
            options.ScreenMode = static_cast<int>(ToNumber(f[1]).toInteger());
        else if (f[0] == u"PscreenFirst" && f[1] == u"1" && f[2] == u"True")
            options.ScreenAfterFilters = true;
    }
    return options;
}

bool IsScreenedMailbox(const QString& path, const QString& mailbox) {
    return platform::readLines(path).contains(mailbox);
}

QStringList ReadTypeList(const QString& path) {
    QStringList endings;
    for (const QString& line : platform::readLines(path))
        if (line.size() > 1) endings.append(line.mid(1));
    return endings;
}

} // namespace core
