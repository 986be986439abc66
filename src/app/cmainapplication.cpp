/*
 * Sets up the Qt application's names, desktop file name, icon and a quit rule that lets the window
 * live hidden in the tray. Run then makes the program a single instance and checks the operating
 * system unless the OSCheck setting is 0. It creates the main window through the caller's factory
 * and runs the event loop. The factory may register the window itself through RegisterMainWindow
 * with its own command and wake-up handlers; otherwise Run registers it with a default that
 * restores and raises it. After the loop, the listener, wake-up handler and accelerator window are
 * detached before the window is destroyed.
 */
#include "app/cmainapplication.h"

#include "controls/messageboxes.h"
#include "platform/gui/systemdesktoplauncher.h"
#include "platform/oscheck.h"
#include "platform/settingsstore.h"
#include "shell/shellresources.h"
#include "util/appinfo.h"

CMainApplication::CMainApplication(int& argc, char** argv)
    : m_app(argc, argv)
{
    QApplication::setApplicationName(kAppDisplayName);
    QApplication::setOrganizationName(kAppMakerName);
    QApplication::setApplicationDisplayName(kAppDisplayName);
    QGuiApplication::setDesktopFileName(QStringLiteral("pictrove"));
    QApplication::setWindowIcon(ProgramIcon());
    // The window can live in the tray, hidden; the program ends only by Exit.
    QApplication::setQuitOnLastWindowClosed(false);
}

CMainApplication::~CMainApplication()
{
    // The listener calls into this object; it ends before any member does.
    StopListening();
}

int CMainApplication::Run(const WindowFactory& makeMainWindow)
{
    // When Create fails, Run returns 0 at once without a window.
    if (!Create(kPictroveInstanceName))
        return 0;

    if (ReadOSCheckSetting() != 0 && !IsSupportedOS()) {
        CurrentMessageBoxes().Inform(nullptr, kUnsupportedOSMessage);
        return 1;
    }

    m_app.installEventFilter(&m_accelerators);
    InstallSystemDesktopLauncher();

    std::unique_ptr<QWidget> window = makeMainWindow(*this);
    if (!window)
        return 1;
    // The default registration is made only when the factory has not registered the window itself.
    if (!m_mainWindow)
        RegisterMainWindow(window.get(), {});
    window->show();
    const int code = QApplication::exec();

    // The handlers are cleared before the window is destroyed, so none of them reaches a deleted
    // window.
    StopListening();
    SetWakeUpHandler(nullptr, {});
    m_accelerators.SetWindow(nullptr, {});
    window.reset();
    return code;
}

void CMainApplication::RegisterMainWindow(
    QWidget* window, std::function<void(int)> onCommand, std::function<void()> onAnotherStart)
{
    m_mainWindow = window;
    m_accelerators.SetWindow(window, std::move(onCommand));
    if (!onAnotherStart)
        onAnotherStart = [window] { RestoreAndRaise(window); };
    SetWakeUpHandler(window, [onAnotherStart](const QString&) { onAnotherStart(); });
}

void CMainApplication::RestoreAndRaise(QWidget* window)
{
    if (!window)
        return;
    // Only the minimized bit is cleared, so a maximized window stays maximized.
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
