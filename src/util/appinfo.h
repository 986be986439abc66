// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application's display name: every caption and message that names the
// program uses it.
inline const QString kAppDisplayName = QStringLiteral("Pictrove");
inline const QString kAppMakerName = QStringLiteral("Lumenfold");
