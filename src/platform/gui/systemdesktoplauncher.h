// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktoplauncher.h"

// The desktop's own programs: the default application through
// QDesktopServices, the file manager through the freedesktop.org FileManager1
// D-Bus interface. Needs a QGuiApplication.
class SystemDesktopLauncher : public DesktopLauncher
{
public:
    bool OpenWithDefault(const QString& path) override;
    bool OpenUrl(const QUrl& url) override;
    // Asks the file manager to show the item; when no file manager answers,
    // opens the folder that holds it instead.
    bool RevealInFileManager(const QString& path) override;

protected:
    // org.freedesktop.FileManager1.ShowItems on the session bus. True when a
    // file manager answered.
    virtual bool ShowItems(const QString& uri);
};

// Installs a SystemDesktopLauncher that lives until the program ends.
void InstallSystemDesktopLauncher();
