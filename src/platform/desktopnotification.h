// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QDBusConnection;

// Shows a desktop notification (org.freedesktop.Notifications, Notify) with
// the program's name and icon. The message is sent without waiting for an
// answer, so a slow or missing notification service never holds the caller.
// False, and nothing sent, without a session bus.
bool SendDesktopNotification(const QString& summary, const QString& body);
bool SendDesktopNotification(const QDBusConnection& bus, const QString& summary, const QString& body);
