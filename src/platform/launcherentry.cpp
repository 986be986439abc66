// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launcherentry.h"

#include "platform/sessionbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

bool SendLauncherProgress(double progress, bool visible)
{
    // Without a session bus, nothing is sent and the result is false.
    const std::optional<QDBusConnection> bus = SessionBusIfAny();
    return bus && SendLauncherProgress(*bus, progress, visible);
}

bool SendLauncherProgress(const QDBusConnection& bus, double progress, bool visible)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage update = QDBusMessage::createSignal(QStringLiteral("/com/lumenfold/Pictrove/LauncherEntry"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // Progress is clamped to the range 0 to 1: 1.5 is sent as 1.0, and -0.2 as 0.0.
    const QVariantMap properties {
        { QStringLiteral("progress"), qBound(0.0, progress, 1.0) },
        { QStringLiteral("progress-visible"), visible },
    };
    update << QString::fromLatin1(kLauncherEntryUri) << properties;
    // A true result means the signal was queued on the bus, not that any launcher showed it.
    return bus.send(update);
}
