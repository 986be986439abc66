// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sessionbus.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QtGlobal>

std::optional<QDBusConnection> SessionBusIfAny()
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A bus counts as announced by its address variable or by a socket file under the runtime
    // folder; sessionBus() is only called after this check.
    const bool announced = !qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty()
        || (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus")));
    if (!announced)
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A bus that is announced but cannot be reached also gives nothing.
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}
