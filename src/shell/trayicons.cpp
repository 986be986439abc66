// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/trayicons.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace {

// AddIcon cuts longer tips with QString::left; for example, a 200-character tip keeps its first
// 127 characters.
const int kMaxTipLength = 127;

// Wraps one QSystemTrayIcon. Its activation reasons are turned into TrayClick values, and onClick
// receives them only while it is set.
class SystemTrayBackend : public TrayIconBackend
{
public:
    SystemTrayBackend()
    {
        QObject::connect(
            &m_icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
                // Clicks are dropped while the owner has no handler, so an icon can exist and be
                // clicked before or after it is wired up.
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

// An empty factory falls back to the desktop's tray backend for every icon added.
TrayIcons::TrayIcons(TrayBackendFactory factory)
    : m_factory(factory ? std::move(factory) : TrayBackendFactory(MakeSystemTrayBackend))
{
}

TrayIcons::~TrayIcons()
{
    // onClick is cleared before hiding so that no click goes through Dispatch into the virtual
    // handlers while the object is being destroyed; the backends themselves go with m_icons
    // afterwards.
    for (auto& [id, icon] : m_icons) {
        icon.backend->onClick = nullptr;
        icon.backend->SetVisible(false);
    }
}

bool TrayIcons::AddIcon(const QIcon& icon, int id, const QString& tip)
{
    // A taken id or a null icon fails before the factory is called, so a refused add makes no
    // backend.
    if (m_icons.count(id) != 0)
        return false;
    if (icon.isNull())
        return false;
    Icon record;
    record.backend = m_factory();
    record.backend->SetIcon(icon);
    record.backend->SetToolTip(tip.left(kMaxTipLength));
    // Captures this and id. The backend is owned by the record inside m_icons, and the destructor
    // clears onClick, so the lambda never outlives the object it points to.
    record.backend->onClick = [this, id](TrayClick click) { Dispatch(id, click); };
    // The record is moved in because it owns its backend through a unique_ptr.
    m_icons.emplace(id, std::move(record));
    return true;
}

bool TrayIcons::ShowIcon(int id)
{
    auto found = m_icons.find(id);
    if (found == m_icons.end())
        return false;
    // shown follows the last request made through ShowIcon or HideIcon, not the backend's own
    // IsVisible.
    found->second.backend->SetVisible(true);
    found->second.shown = true;
    return true;
}

bool TrayIcons::HideIcon(int id)
{
    auto found = m_icons.find(id);
    if (found == m_icons.end())
        return false;
    found->second.backend->SetVisible(false);
    found->second.shown = false;
    return true;
}

bool TrayIcons::RemoveIcon(int id)
{
    // Reuses HideIcon's lookup, so an unknown id returns false and nothing is erased. Erasing the
    // record destroys its backend.
    if (!HideIcon(id))
        return false;
    m_icons.erase(id);
    return true;
}

bool TrayIcons::HasIcon(int id) const
{
    return m_icons.count(id) != 0;
}

bool TrayIcons::IsIconShown(int id) const
{
    auto found = m_icons.find(id);
    return found != m_icons.end() && found->second.shown;
}

bool TrayIcons::IsTrayAvailable(int id) const
{
    // Backend gives null for an unknown id, and that case reads as no tray.
    const TrayIconBackend* backend = Backend(id);
    return backend && backend->IsSystemTrayAvailable();
}

TrayIconBackend* TrayIcons::Backend(int id) const
{
    auto found = m_icons.find(id);
    return found == m_icons.end() ? nullptr : found->second.backend.get();
}

void TrayIcons::Dispatch(int id, TrayClick click)
{
    // The position is read from the cursor when the click is handled, not from the click event, so
    // it is where the pointer is at that moment.
    const QPoint at = QCursor::pos();
    switch (click) {
    case TrayClick::LeftUp:
        OnLeftButtonUp(id, at);
        break;
    case TrayClick::LeftDoubleClick:
        OnLeftDoubleClick(id, at);
        break;
    case TrayClick::RightDown:
        OnRightButtonDown(id, at);
        break;
    case TrayClick::MiddleUp:
        OnMiddleButtonUp(id, at);
        break;
    }
}

// The handlers do nothing here; a subclass overrides the ones it needs, and Dispatch reaches them
// virtually.
void TrayIcons::OnLeftButtonUp(int, const QPoint&)
{
}
void TrayIcons::OnLeftDoubleClick(int, const QPoint&)
{
}
void TrayIcons::OnRightButtonDown(int, const QPoint&)
{
}
void TrayIcons::OnMiddleButtonUp(int, const QPoint&)
{
}
