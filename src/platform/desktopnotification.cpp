// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktopnotification.h"

#include "platform/sessionbus.h"
#include "util/appinfo.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

// The server chooses how long the notification stays.
constexpr int kServerDefaultTimeout = -1;

} // namespace

bool SendDesktopNotification(const QString& summary, const QString& body)
{
    const std::optional<QDBusConnection> bus = SessionBusIfAny();
    // The bus overload is only reached when a session bus exists.
    return bus && SendDesktopNotification(*bus, summary, body);
}

bool SendDesktopNotification(const QDBusConnection& bus, const QString& summary, const QString& body)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage notify = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // The desktop-entry hint names the program's desktop entry to the notification server.
    const QVariantMap hints { { QStringLiteral("desktop-entry"), QStringLiteral("pictrove") } };
    // Notify's arguments in order: application name, replaces id 0 (a new notification), icon
    // name, summary, body, no actions, hints, timeout.
    notify << kAppDisplayName << uint(0) << QStringLiteral("pictrove") << summary << body << QStringList()
           << hints << kServerDefaultTimeout;
    // send queues the call without waiting for a reply, so true only means the message was queued.
    return bus.send(notify);
}
