#pragma once
// The installer's folder and registry layers for tests, and a bundle of every fake service.

#include "installer/Installer.h"
#include "installer/SystemFolders.h"
#include "tests/installer/support/FakeOpener.h"
#include "tests/installer/support/ScriptedBoxes.h"

#include <QMap>

namespace installer_testing {

// Fixed folders; unique temporary folders are really made, inside `temporaryFolder`.
class FakeFolders : public installer::SystemFolders {
public:
    QString temporary() override { return temporaryFolder; }
    QString current() override { return currentFolder; }
    QString fonts() override { return fontsFolder; }
    QString desktop() override { return desktopFolder; }
    QString documents() override { return documentsFolder; }

    QString temporaryFolder = "/fake/tmp";
    QString currentFolder = "/fake/cwd";
    QString fontsFolder = "/home/u/.local/share/fonts";
    QString desktopFolder = "/home/u/Desktop";
    QString documentsFolder = "/home/u/Documents";
};

// Values by "root|key|name" (root 0 current user, 1 local machine, 2 users).
class FakeRegistry : public installer::RegistryReader {
public:
    std::optional<QString> read(installer::RegistryRoot root, const QString& key,
                                const QString& name) override {
        const QString id = QString::number(int(root)) + u'|' + key + u'|' + name;
        if (!values.contains(id)) return std::nullopt;
        return values.value(id);
    }
    void set(installer::RegistryRoot root, const QString& key, const QString& name,
             const QString& value) {
        values.insert(QString::number(int(root)) + u'|' + key + u'|' + name, value);
    }
    QMap<QString, QString> values;
};

struct FakeServices {
    ScriptedBoxes boxes;
    FakeOpener opener;
    FakeFolders folders;
    FakeRegistry registry;
    installer::InstallerServices services{&boxes, &opener, &folders, &registry, {}, {}};
};

} // namespace installer_testing
