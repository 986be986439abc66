// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixtures/imagebuilder.h"
#include "fixtures/settingspaths.h"
#include "fixtures/zipbuilder.h"
#include "mainwindow/mainwindow.h"
#include "shell/trayicon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// A tray that is always there (offscreen has none) and only remembers
// whether it is shown.
class StandInTray : public TrayIconBackend
{
public:
    bool IsSystemTrayAvailable() const override { return true; }
    void SetIcon(const QIcon&) override { }
    void SetToolTip(const QString&) override { }
    void SetMenu(QMenu*) override { }
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }

private:
    bool m_visible = false;
};

// A window set up for a test: its own settings folders, no splash, the
// stand-in tray, no taskbar, the given boxes, and Browse picking folder.
// The test adds its dialog runner or archive opener.
inline MainWindow::Setup TestWindowSetup(
    const CXSettingsPaths& paths, MessageBoxService* boxes, const QString& folder = QString())
{
    MainWindow::Setup setup;
    setup.paths = paths;
    setup.allowSplash = false;
    setup.trayFactory = [] { return std::make_unique<StandInTray>(); };
    setup.taskbarSink = [](double, bool) {};
    setup.messageBoxes = boxes;
    setup.pickFolder = [folder](QWidget*, const QString&, const QString&) { return folder; };
    return setup;
}

// Processes events until done() holds. The bound only keeps a broken
// program from hanging the test run; no outcome depends on it.
inline bool ProcessUntil(const std::function<bool()>& done)
{
    QElapsedTimer safety;
    safety.start();
    while (!done()) {
        if (safety.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// count archives of two photos each below photos, in folders of their own:
// "Album N/Holiday N.zip" holding IMG_N_a.jpg and IMG_N_b.jpg.
inline QStringList MakeHolidayArchives(const QString& photos, int count)
{
    QStringList paths;
    const QByteArray photo = MakePhotoData(QStringLiteral("jpg"));
    for (int i = 1; i <= count; ++i) {
        const QString folder = photos + QStringLiteral("/Album %1").arg(i);
        QDir().mkpath(folder);
        ZipBuilder zip;
        zip.File(QStringLiteral("IMG_%1_a.jpg").arg(i), photo);
        zip.File(QStringLiteral("IMG_%1_b.jpg").arg(i), photo);
        const QString path = folder + QStringLiteral("/Holiday %1.zip").arg(i);
        if (!zip.Write(path))
            return {};
        paths << path;
    }
    return paths;
}

// What every window test starts from: a home folder of its own with the
// settings below it and an empty Photos folder the window's Browse picks.
class WindowTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_home.isValid());
        m_paths = SettingsPathsBelow(m_home);
        m_photos = m_home.filePath(QStringLiteral("Photos"));
        QDir().mkpath(m_photos);
    }

    // count archives of two photos each, each in a folder of its own.
    QStringList MakeArchives(int count)
    {
        const QStringList paths = MakeHolidayArchives(m_photos, count);
        EXPECT_EQ(paths.size(), count);
        return paths;
    }

    QTemporaryDir m_home;
    CXSettingsPaths m_paths;
    QString m_photos;
};
