// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

class QDBusConnection;

// The user's session bus, or nothing when the desktop session has none
// (DBUS_SESSION_BUS_ADDRESS unset and no $XDG_RUNTIME_DIR/bus): the bus is then
// never asked for, so nothing tries to start one.
std::optional<QDBusConnection> SessionBusIfAny();
