// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixtures/settingspaths.h"
#include "shell/trayicons.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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
