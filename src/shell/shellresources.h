// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The artwork the GUI library carries inside itself.
inline const QString kSplashImage = QStringLiteral(":/pictrove/images/splash.png");
inline const QString kLogoImage = QStringLiteral(":/pictrove/images/logo.png");

// Registers the embedded artwork. The library is linked statically, so its
// resources are registered by this call rather than by a static initialiser
// the linker may drop; every function of the shell that needs them calls it.
void InitShellResources();

// Installs the embedded translations: English, which holds the plural forms
// of counted texts, and over it the user's language when there is one.
void InstallTranslations();

// The program icon in every size it is drawn in, for the windows and the tray.
QIcon ProgramIcon();
