// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QMenu;

// What a click on a tray icon was.
enum class TrayClick
{
    LeftUp,
    LeftDoubleClick,
    RightDown,
    MiddleUp,
};

// One icon in the desktop's tray. The program uses QSystemTrayIcon; tests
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

// Tray icons of one owner, each under an id: added (recorded), shown, hidden
// and removed. A click reaches the handler of its kind, which does nothing
// here.
class TrayIcons
{
public:
    // factory makes the icons; the desktop's tray when empty.
    explicit TrayIcons(TrayBackendFactory factory = {});
    // Takes every icon out of the tray.
    virtual ~TrayIcons();
    TrayIcons(const TrayIcons&) = delete;
    TrayIcons& operator=(const TrayIcons&) = delete;

    // False, adding nothing, when id is taken or icon is null. The tip is cut to
    // 127 characters. The icon is not shown yet.
    bool AddIcon(const QIcon& icon, int id, const QString& tip);
    // Shows the icon, or updates it in place when it is shown.
    bool ShowIcon(int id);
    // Takes the icon out of the tray; its record stays.
    bool HideIcon(int id);
    // Hides the icon and forgets it.
    bool RemoveIcon(int id);

    bool HasIcon(int id) const;
    bool IsIconShown(int id) const;
    // False when the desktop has no tray (or the icon does not exist).
    bool IsTrayAvailable(int id) const;
    TrayIconBackend* Backend(int id) const;

protected:
    virtual void OnLeftButtonUp(int id, const QPoint& at);
    virtual void OnLeftDoubleClick(int id, const QPoint& at);
    virtual void OnRightButtonDown(int id, const QPoint& at);
    virtual void OnMiddleButtonUp(int id, const QPoint& at);

private:
    struct Icon
    {
        std::unique_ptr<TrayIconBackend> backend;
        bool shown = false;
    };
    void Dispatch(int id, TrayClick click);

    TrayBackendFactory m_factory;
    std::map<int, Icon> m_icons;
};
