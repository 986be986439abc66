// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/trayicons.h"

#include <QObject>

#include <memory>

class QAction;
class QWidget;

// The main window's tray icon and its menu. The window connects
// commandTriggered and carries the commands out; while a scan or an unpack
// run goes, only "Show Pictrove" can be chosen.
class TrayIcon : public QObject, public TrayIcons
{
    Q_OBJECT

public:
    static constexpr int kIconId = 1;
    static constexpr int kCommandShow = 32770;
    static constexpr int kCommandOptions = 32771;
    static constexpr int kCommandAbout = 32772;
    static constexpr int kCommandExit = 32773;

    explicit TrayIcon(TrayBackendFactory factory = {}, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Adds the program's icon with its name as tip; not shown yet.
    bool Create(const QIcon& icon);
    void Show() { ShowIcon(kIconId); }
    void Hide() { HideIcon(kIconId); }
    bool IsShown() const { return IsIconShown(kIconId); }

    // Greys Options, About and Exit while a run goes.
    void SetRunBusy(bool busy);
    QMenu* Menu() const { return m_menu.get(); }
    QAction* MenuAction(int command) const;

    // "Minimise to the tray": with toTray and a tray on the desktop, shows the
    // icon and hides window; otherwise minimises it normally, since a hidden
    // window without an icon could never come back. True when hidden in the tray.
    bool MinimizeWindow(QWidget& window, bool toTray);
    // Shows the window again (restored when minimised) in front; the icon
    // stays only when alwaysShowIcon is on.
    void ShowFromTray(QWidget& window, bool alwaysShowIcon);

signals:
    void commandTriggered(int command);

protected:
    void OnLeftDoubleClick(int id, const QPoint& at) override;

private:
    std::unique_ptr<QMenu> m_menu;
};
