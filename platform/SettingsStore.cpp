#include "platform/SettingsStore.h"
#include "platform/ProgramTitle.h"

#include <QSettings>
#include <QStringList>

namespace platform {

namespace {

// QSettings escapes every other character of a name itself, but reads "/" and "\" as group
// separators; "%" is ours so the escape stays reversible.
QString escapedName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString settingsKey(const QString& section, const QString& key) {
    return escapedName(section) + u'/' + escapedName(key);
}

QString asText(const QVariant& stored) {
    // A hand-edited value with an unquoted comma reads back as a list.
    if (stored.typeId() == QMetaType::QStringList) return stored.toStringList().join(u',');
    return stored.toString();
}

} // namespace

IniSettingsStore::IniSettingsStore()
    : path_(QSettings(QSettings::IniFormat, QSettings::UserScope, programTitle(), programTitle())
                .fileName()) {}

IniSettingsStore::IniSettingsStore(const QString& path) : path_(path) {}

// One QSettings per call: it picks up what another running copy wrote since, and a failed
// write leaves no error state behind for the next call.
QString IniSettingsStore::value(const QString& section, const QString& key,
                                const QString& fallback) {
    if (section.isEmpty() || key.isEmpty()) return fallback;
    const QSettings settings(path_, QSettings::IniFormat);
    const QVariant stored = settings.value(settingsKey(section, key));
    return stored.isValid() ? asText(stored) : fallback;
}

bool IniSettingsStore::setValue(const QString& section, const QString& key, const QString& value) {
    if (section.isEmpty() || key.isEmpty()) return false;
    const QString name = settingsKey(section, key);
    QSettings settings(path_, QSettings::IniFormat);
    const QVariant previous = settings.value(name);
    settings.setValue(name, value);
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    if (previous.isValid())
        settings.setValue(name, previous);
    else
        settings.remove(name);
    return false;
}

template <>
SettingsStore& defaultService<SettingsStore>() {
    static IniSettingsStore real;
    return real;
}

} // namespace platform
