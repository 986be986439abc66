// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gui/acceleratorfilter.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// The GUI program: makes sure it is the only copy of the user, checks the
// system, and runs the main window as the program's main loop.
class CMainApplication : public CSingleInstance
{
public:
    using WindowFactory = std::function<std::unique_ptr<QWidget>(CMainApplication&)>;

    CMainApplication(int& argc, char** argv);
    ~CMainApplication() override;

    // Start-up in its order; returns the process's exit code. A later start
    // hands its command line to the running copy and returns 0 at once.
    int Run(const WindowFactory& makeMainWindow);

    // The main window registers itself: onCommand receives the accelerator
    // commands (F1 as 32937) from anywhere inside it, and onAnotherStart runs
    // on the window's thread when a later start has handed over (by default
    // the window is restored and raised).
    void RegisterMainWindow(
        QWidget* window, std::function<void(int)> onCommand, std::function<void()> onAnotherStart = {});
    // Replaces the hand-over handler: handler receives the later start's
    // command line (its folder already made absolute) on the window's thread.
    void SetHandOverHandler(std::function<void(const QString&)> handler);

    // Shows a window that is hidden or minimised and brings it to the front.
    static void RestoreAndRaise(QWidget* window);

private:
    QApplication m_app;
    CXAcceleratorFilter m_accelerators;
    QPointer<QWidget> m_mainWindow;
};

// The stored OSCheck value: 0 skips the system check; missing reads as 1.
quint32 ReadOSCheckSetting();
