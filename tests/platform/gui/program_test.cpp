// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// 20000 ms is twenty seconds.
const int kBoundMs = 20000; // a guard against a hang, never a measure

// The GUI program built beside the test programs.
QString ProgramPath()
{
    // The test binary's folder, up one level, then the program. cleanPath removes the "..".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../pictrove"));
}

TEST(PictroveProgram, VersionAndHelpNeedNoDisplay)
{
    if (!QFileInfo::exists(ProgramPath()))
        GTEST_SKIP() << "the program is not built";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display variables and an unknown platform plugin name, any attempt to open a GUI
    // would fail, so exit code 0 shows the options are handled first.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nothing-at-all"));
    for (const QString& option : { QStringLiteral("--version"), QStringLiteral("--help") }) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(ProgramPath(), { option });
        ASSERT_TRUE(program.waitForFinished(kBoundMs));
        EXPECT_EQ(program.exitCode(), 0) << option.toStdString();
        // Only --version must print the name; --help is checked by its exit code alone.
        EXPECT_TRUE(
            program.readAllStandardOutput().contains("Pictrove") || option == QLatin1String("--help"));
    }
}

TEST(PictroveProgram, SecondStartHandsOverAndEnds)
{
    if (!QFileInfo::exists(ProgramPath()))
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A private runtime folder keeps the socket apart from any copy the user runs, and the
    // offscreen platform lets the first start make windows without a display.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(ProgramPath(), {});
    ASSERT_TRUE(first.waitForStarted(kBoundMs));
    const QString socket = runtime.path() + QStringLiteral("/{11BB02E2-7481-46CB-9507-665D713F7A7E}.socket");
    const QDeadlineTimer guard(kBoundMs);
    // Polls every 20 ms until the socket appears, the guard expires, or the first process stops.
    while (!QFileInfo::exists(socket) && !guard.hasExpired() && first.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(socket)) << "the first start listens";

    QProcess second;
    second.setProcessEnvironment(environment);
    // The second start, given a folder, must hand it over and exit with 0 while the first copy
    // keeps running.
    second.start(ProgramPath(), { QStringLiteral("/some/folder") });
    ASSERT_TRUE(second.waitForFinished(kBoundMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy goes on";

    // The first copy does not end on its own, so it is killed.
    first.kill();
    first.waitForFinished(kBoundMs);
}

} // namespace
