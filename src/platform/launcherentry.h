// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDBusConnection;

// The program's entry in the desktop's launcher or task bar, as the desktop
// file names it.
inline constexpr char kLauncherEntryUri[] = "application://pictrove.desktop";

// Shows progress (0 to 1; values outside are held at the ends) on the
// program's launcher entry, or hides it, with the launcher-entry signal
// (com.canonical.Unity.LauncherEntry, Update) that KDE Plasma, Dash to Dock
// and others follow. False, and nothing sent, without a session bus.
bool SendLauncherProgress(double progress, bool visible);
bool SendLauncherProgress(const QDBusConnection& bus, double progress, bool visible);
