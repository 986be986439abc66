// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/trayicon.h"

#include "util/appinfo.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

class SystemTrayBackend : public TrayIconBackend
{
public:
    SystemTrayBackend()
    {
        // Maps each Qt activation reason to a TrayClick. Any reason not listed is dropped, and
        // nothing is called while onClick is empty.
        QObject::connect(
            &m_icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
                if (!onClick)
                    return;
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    onClick(TrayClick::LeftUp);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    onClick(TrayClick::LeftDoubleClick);
                    break;
                case QSystemTrayIcon::Context:
                    onClick(TrayClick::RightDown);
                    break;
                case QSystemTrayIcon::MiddleClick:
                    onClick(TrayClick::MiddleUp);
                    break;
                default:
                    break;
                }
            });
    }
    bool IsSystemTrayAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void SetIcon(const QIcon& icon) override { m_icon.setIcon(icon); }
    void SetToolTip(const QString& tip) override { m_icon.setToolTip(tip); }
    void SetMenu(QMenu* menu) override { m_icon.setContextMenu(menu); }
    void SetVisible(bool visible) override { m_icon.setVisible(visible); }
    bool IsVisible() const override { return m_icon.isVisible(); }

private:
    QSystemTrayIcon m_icon;
};

} // namespace

std::unique_ptr<TrayIconBackend> MakeSystemTrayBackend()
{
    return std::make_unique<SystemTrayBackend>();
}

TrayIcon::TrayIcon(TrayBackendFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(factory ? std::move(factory) : TrayBackendFactory(MakeSystemTrayBackend))
    , m_menu(std::make_unique<QMenu>())
{
}

TrayIcon::~TrayIcon()
{
    // The icon goes before the menu it shows.
    Remove();
}

bool TrayIcon::Create(const QIcon& icon)
{
    // A backend is made at most once per Create. Remove resets it, after which Create can make a
    // new one.
    if (m_backend || icon.isNull())
        return false;
    m_backend = m_factory();
    m_backend->SetIcon(icon);
    m_backend->SetToolTip(kAppDisplayName);
    m_backend->SetMenu(m_menu.get());
    // Only a double click does something here, and only when SetMenuActions gave an action for it.
    // The lambda captures this, which is why Remove clears it before dropping the backend.
    m_backend->onClick = [this](TrayClick click) {
        if (click == TrayClick::LeftDoubleClick && m_doubleClickAction)
            m_doubleClickAction->trigger();
    };
    return true;
}

void TrayIcon::Show()
{
    if (!m_backend)
        return;
    m_backend->SetVisible(true);
    // m_shown records what was last asked for, not what the backend reports through IsVisible.
    m_shown = true;
}

void TrayIcon::Hide()
{
    if (!m_backend)
        return;
    m_backend->SetVisible(false);
    m_shown = false;
}

void TrayIcon::Remove()
{
    if (!m_backend)
        return;
    Hide();
    // Cleared before the reset, so that a click delivered while the backend is torn down cannot
    // reach this object's lambda.
    m_backend->onClick = nullptr;
    m_backend.reset();
}

bool TrayIcon::IsTrayAvailable() const
{
    return m_backend && m_backend->IsSystemTrayAvailable();
}

void TrayIcon::SetMenuActions(const QList<QAction*>& actions, QAction* onDoubleClick)
{
    // The menu is rebuilt from scratch on each call; a null entry in actions becomes a separator.
    m_menu->clear();
    for (QAction* action : actions) {
        if (action)
            m_menu->addAction(action);
        else
            m_menu->addSeparator();
    }
    // Held as a plain pointer and not owned. It is triggered on a later double click, so it must
    // still exist then or be replaced by another call.
    m_doubleClickAction = onDoubleClick;
}

bool TrayIcon::MinimizeWindow(QWidget& window, bool toTray)
{
    // IsTrayAvailable is also false before Create, so an icon that was never made always leads to
    // a normal minimise.
    if (toTray && IsTrayAvailable()) {
        Show();
        window.hide();
        return true;
    }
    window.showMinimized();
    return false;
}

void TrayIcon::ShowFromTray(QWidget& window, bool alwaysShowIcon)
{
    // Only the minimised bit is cleared, so a maximised or full-screen state is kept.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    // Hide does nothing when no backend exists.
    if (!alwaysShowIcon)
        Hide();
}
