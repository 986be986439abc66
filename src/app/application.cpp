// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "controls/messageboxes.h"
#include "mainwindow/startcommandline.h"
#include "platform/gui/systemdesktoplauncher.h"
#include "platform/oscheck.h"
#include "platform/settingsstore.h"
#include "shell/shellresources.h"
#include "util/appinfo.h"

#include <QDir>

Application::Application(int& argc, char** argv)
    : m_app(argc, argv)
{
    QApplication::setApplicationName(kAppDisplayName);
    QApplication::setOrganizationName(kAppMakerName);
    QApplication::setApplicationDisplayName(kAppDisplayName);
    QGuiApplication::setDesktopFileName(QStringLiteral("pictrove"));
    QApplication::setWindowIcon(ProgramIcon());
    // Translations are installed after the application object exists and its names are set.
    InstallTranslations();
    // The window can live in the tray, hidden; the program ends only by Exit.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The listener is stopped here, before any member is destroyed, so it cannot call into a
// half-destroyed object.
Application::~Application()
{
    // The listener calls into this object; it ends before any member does.
    StopListening();
}

int Application::Run(const WindowFactory& makeMainWindow)
{
    // A relative folder means the folder of the start that names it, not
    // that of the running copy.
    const QString handOver = HandOverCommandLine(QCoreApplication::arguments(), QDir::currentPath());
    // When Create fails, Run returns 0 at once without a window.
    if (!Create(kPictroveInstanceName, handOver, SingleInstanceFolder()))
        return 0;

    // Setting OSCheck to 0 skips the operating-system check.
    if (ReadOSCheckSetting() != 0 && !IsSupportedOS()) {
        QtMessageBoxService().Inform(nullptr, kUnsupportedOSMessage);
        return 1;
    }

    m_app.installEventFilter(&m_accelerators);
    InstallSystemDesktopLauncher();

    std::unique_ptr<QWidget> window = makeMainWindow(*this);
    if (!window)
        return 1;
    // The factory may already have registered the window through RegisterMainWindow with its own
    // handlers. Only when it did not is the window registered here with the defaults.
    if (!m_mainWindow)
        RegisterMainWindow(window.get(), {});
    window->show();
    const int code = QApplication::exec();

    // The listener, the wake-up handler and the accelerators are detached before the window is
    // destroyed, so none of them reaches a deleted window.
    StopListening();
    SetWakeUpHandler(nullptr, {});
    m_accelerators.SetWindow(nullptr, {});
    window.reset();
    return code;
}

void Application::RegisterMainWindow(
    QWidget* window, std::function<void(int)> onCommand, std::function<void()> onAnotherStart)
{
    m_mainWindow = window;
    m_accelerators.SetWindow(window, std::move(onCommand));
    if (!onAnotherStart)
        onAnotherStart = [window] { RestoreAndRaise(window); };
    SetWakeUpHandler(window, [onAnotherStart](const QString&) { onAnotherStart(); });
}

void Application::SetHandOverHandler(std::function<void(const QString&)> handler)
{
    // A handler is ignored when it is empty or no window is registered yet.
    if (m_mainWindow && handler)
        SetWakeUpHandler(m_mainWindow, std::move(handler));
}

void Application::RestoreAndRaise(QWidget* window)
{
    if (!window)
        return;
    // Only the minimized bit is cleared, so a maximized or full-screen window keeps that state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

quint32 ReadOSCheckSetting()
{
    const SettingsStore store(SettingsStore::DefaultFilePath());
    // A missing OSCheck value reads as 1, which keeps the check on.
    return store.ReadUInt32(QStringLiteral("OSCheck")).value_or(1);
}
