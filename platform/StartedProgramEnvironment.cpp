/*
 * Remembers what each variable held before the program first changed it, then lays those values
 * over a copy of the live environment whenever another program is to be started.
 */
#include "platform/StartedProgramEnvironment.h"

#include <QMap>
#include <optional>

namespace platform {

namespace {

// The value each variable set for the program itself had when the user started it.
QMap<QString, std::optional<QString>>& usersValues() {
    static QMap<QString, std::optional<QString>> values;
    return values;
}

} // namespace

void setOwnEnvironmentVariable(const char* name, const QByteArray& value) {
    const QString key = QString::fromLatin1(name);
    // Only the first call for a name records it: with x changed to y and then to z, x is kept,
    // because by the second call the live value is already the program's own.
    if (!usersValues().contains(key))
        usersValues().insert(key, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QString>(qEnvironmentVariable(name))
                                      : std::nullopt);
    qputenv(name, value);
}

QProcessEnvironment startedProgramEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto user = usersValues().constBegin(); user != usersValues().constEnd(); ++user) {
        if (user.value())
            environment.insert(user.key(), *user.value());
        else
            environment.remove(user.key());
    }
    return environment;
}

} // namespace platform
