#pragma once
// vantro run as a whole: copied with its pages into an empty program folder, given an empty
// settings store through XDG_CONFIG_HOME, started as a child and stopped with a signal once it
// is up (its single-instance check has written the marker).
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

class ProgramRun : public testing::Test {
protected:
    ProgramRun() {
        install();
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    // The executables and the pages, as the build left them beside each other.
    void install() {
        const QDir built(QStringLiteral(VANTRO_APP_DIR));
        for (const char* name : {"vantro", "vantro-textview"})
            ASSERT_TRUE(QFile::copy(built.filePath(name), program.file(name))) << name;
        QDirIterator pages(QStringLiteral(VANTRO_PAGES_DIR), QDir::Files,
                           QDirIterator::Subdirectories);
        while (pages.hasNext()) {
            const QString relative =
                QDir(QStringLiteral(VANTRO_PAGES_DIR)).relativeFilePath(pages.next());
            QDir().mkpath(QFileInfo(program.file(relative)).path());
            ASSERT_TRUE(QFile::copy(built.filePath(relative), program.file(relative)))
                << relative.toStdString();
        }
    }

    QString settingsFile() const { return config.file("Vantro/Vantro.ini"); }
    QString setting(const QString& key) const {
        return QSettings(settingsFile(), QSettings::IniFormat).value(key, "<none>").toString();
    }
    void store(const QString& key, const QString& value) {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(key, value);
    }
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the program and waits until it is up: its single-instance check has claimed the
    // program folder and profile, a second after start-up.
    void start(ChildProcess& child) {
        ASSERT_TRUE(child.start(program.file("vantro"), {}, log.file("run.log")));
        const QString claimed = program.path() + "Default";
        ASSERT_TRUE(
            waitFor([&] { return !child.running() || setting("Running/Runpath") == claimed; }));
        ASSERT_TRUE(child.running()) << readAll(log.file("run.log")).toStdString();
    }

    // Asks the program to stop and waits for its end; true when it ended by itself with 0.
    bool stop(ChildProcess& child, int signalNumber = SIGTERM) {
        child.signal(signalNumber);
        const int status = child.wait();
        EXPECT_EQ(status, 0) << readAll(log.file("run.log")).toStdString();
        return status == 0;
    }

    // ---- On an X display ($DISPLAY), through xdotool

    QString xdotool(const QStringList& arguments) const {
        const QString out = log.file("xdotool.log");
        QFile::remove(out);
        ChildProcess::run("xdotool", arguments, out);
        // Only the line end goes: the main window's title "  Vantro" keeps its leading blanks,
        // so it is not taken for a box titled "Vantro".
        QString text = QString::fromLocal8Bit(readAll(out));
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        return text;
    }

    // The ids of the shown windows of `child` whose whole title matches `title` (a regular
    // expression; xdotool's own matching ignores case, and "Vantro" is not "vantro").
    QStringList shownWindows(const ChildProcess& child, const QString& title) const {
        const QRegularExpression whole(QRegularExpression::anchoredPattern(title));
        QStringList found;
        for (const QString& id : xdotool({"search", "--all", "--onlyvisible", "--pid",
                                          QString::number(child.pid()), "--name", ".*"})
                                     .split('\n', Qt::SkipEmptyParts)) {
            if (whole.match(xdotool({"getwindowname", id})).hasMatch()) found.append(id);
        }
        return found;
    }

    // Starts a second copy of the program beside a running one and waits for the message that
    // refuses it; the ids of the copy's windows with that message's title.
    QStringList startSecondCopy(ChildProcess& second) {
        EXPECT_TRUE(second.start(program.file("vantro"), {}, log.file("second.log")));
        QStringList box;
        EXPECT_TRUE(waitFor([&] {
            box = shownWindows(second, "Vantro");
            return !box.isEmpty() || !second.running();
        }));
        EXPECT_EQ(box.size(), 1) << readAll(log.file("second.log")).toStdString();
        return box;
    }

    // Answers the second copy's message: the copy ends with 0 and leaves the first copy
    // running, with its marker.
    void answerSecondCopy(ChildProcess& second, const QString& box, ChildProcess& first) {
        ChildProcess::run("xdotool", {"key", "--window", box, "Return"});
        EXPECT_EQ(second.wait(), 0) << readAll(log.file("second.log")).toStdString();
        EXPECT_TRUE(first.running());
        EXPECT_EQ(setting("Running/Runpath"), program.path() + "Default");
        EXPECT_TRUE(stop(first));
    }

    void runOnce() {
        ChildProcess child;
        start(child);
        stop(child);
    }

    TempFolder program;
    TempFolder config;
    TempFolder log;
};

} // namespace testing_support
