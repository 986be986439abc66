// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Shown when the running system is too old; the program then ends.
inline const QString kUnsupportedOSMessage
    = QStringLiteral("Pictrove requires Linux 4.4 (or newer) in order to run.\nExiting...");

// True when a kernel release text as uname gives it ("6.1.0-13-amd64", "5.10")
// names Linux 4.4 or newer. A text without major and minor numbers is not.
bool IsKernelReleaseSupported(const QString& release);

// True when the running kernel is Linux 4.4 or newer.
bool IsSupportedOS();
