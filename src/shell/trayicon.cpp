// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/trayicon.h"

#include "util/appinfo.h"

#include <QMenu>
#include <QWidget>

TrayIcon::TrayIcon(TrayBackendFactory factory, QObject* parent)
    : QObject(parent)
    , TrayIcons(std::move(factory))
    , m_menu(std::make_unique<QMenu>())
{
    const std::pair<int, QString> items[] = {
        { kCommandShow, tr("Show Pictrove") },
        { 0, QString() },
        { kCommandOptions, tr("Options...") },
        { kCommandAbout, tr("About...") },
        { 0, QString() },
        { kCommandExit, tr("Exit") },
    };
    for (const auto& [command, label] : items) {
        if (command == 0) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(label);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
    }
}

TrayIcon::~TrayIcon()
{
    // The icons go before the menu they show.
    RemoveIcon(kIconId);
}

bool TrayIcon::Create(const QIcon& icon)
{
    if (!AddIcon(icon, kIconId, kAppDisplayName))
        return false;
    Backend(kIconId)->SetMenu(m_menu.get());
    return true;
}

void TrayIcon::SetRunBusy(bool busy)
{
    for (const int command : { kCommandOptions, kCommandAbout, kCommandExit })
        MenuAction(command)->setEnabled(!busy);
}

QAction* TrayIcon::MenuAction(int command) const
{
    const QList<QAction*> actions = m_menu->actions();
    for (QAction* action : actions) {
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

bool TrayIcon::MinimizeWindow(QWidget& window, bool toTray)
{
    if (toTray && IsTrayAvailable(kIconId)) {
        Show();
        window.hide();
        return true;
    }
    window.showMinimized();
    return false;
}

void TrayIcon::ShowFromTray(QWidget& window, bool alwaysShowIcon)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    if (!alwaysShowIcon)
        Hide();
}

void TrayIcon::OnLeftDoubleClick(int, const QPoint&)
{
    emit commandTriggered(kCommandShow);
}
