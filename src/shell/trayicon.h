// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// What a click on the tray icon was.
enum class TrayClick
{
    LeftUp,
    LeftDoubleClick,
    RightDown,
    MiddleUp,
};

// The icon in the desktop's tray. The program uses QSystemTrayIcon; tests
// use a stand-in, since a display without a desktop has no tray.
class TrayIconBackend
{
public:
    virtual ~TrayIconBackend() = default;
    // False when the desktop shows no tray at all.
    virtual bool IsSystemTrayAvailable() const = 0;
    virtual void SetIcon(const QIcon& icon) = 0;
    virtual void SetToolTip(const QString& tip) = 0;
    // Shown by the tray itself on a right click (the desktop may run it in
    // its own process, so the menu is handed over, not popped up).
    virtual void SetMenu(QMenu* menu) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Set by the owner; called for every click on the icon.
    std::function<void(TrayClick)> onClick;
};

using TrayBackendFactory = std::function<std::unique_ptr<TrayIconBackend>()>;

// The desktop's tray through QSystemTrayIcon.
std::unique_ptr<TrayIconBackend> MakeSystemTrayBackend();

// The main window's tray icon and its menu. The menu shows actions the
// window owns (it greys them while a run goes); a double click on the icon
// triggers the action given for it.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // factory makes the icon; the desktop's tray when empty.
    explicit TrayIcon(TrayBackendFactory factory = {}, QObject* parent = nullptr);
    // Takes the icon out of the tray.
    ~TrayIcon() override;

    // Makes the program's icon with its name as tip; not shown yet. False,
    // making nothing, when it is made already or icon is null.
    bool Create(const QIcon& icon);
    // Shows the icon, or updates it in place when it is shown.
    void Show();
    // Takes the icon out of the tray; it can be shown again.
    void Hide();
    // Hides the icon for good (the window is closing).
    void Remove();
    bool IsShown() const { return m_shown; }
    // False when the desktop has no tray (or the icon is not made).
    bool IsTrayAvailable() const;
    TrayIconBackend* Backend() const { return m_backend.get(); }

    // The menu's items in order, a null for a separator, and the action of a
    // double click on the icon.
    void SetMenuActions(const QList<QAction*>& actions, QAction* onDoubleClick);
    QMenu* Menu() const { return m_menu.get(); }

    // "Minimise to the tray": with toTray and a tray on the desktop, shows the
    // icon and hides window; otherwise minimises it normally, since a hidden
    // window without an icon could never come back. True when hidden in the tray.
    bool MinimizeWindow(QWidget& window, bool toTray);
    // Shows the window again (restored when minimised) in front; the icon
    // stays only when alwaysShowIcon is on.
    void ShowFromTray(QWidget& window, bool alwaysShowIcon);

private:
    TrayBackendFactory m_factory;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<TrayIconBackend> m_backend;
    QAction* m_doubleClickAction = nullptr;
    bool m_shown = false;
};
