// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// Hands files and pages to other programs of the desktop. The GUI installs the
// real launcher at start; tests install a recorder, so no test ever starts a
// program. Until one is installed, every request does nothing and answers false.
class DesktopLauncher
{
public:
    virtual ~DesktopLauncher() = default;

    // Opens a file or folder with the user's default application for it.
    virtual bool OpenWithDefault(const QString& path) = 0;
    // Opens a web page (or any URL) with the user's default application.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Shows the file manager with the item selected in its folder.
    virtual bool RevealInFileManager(const QString& path) = 0;
};

// The launcher in use.
DesktopLauncher& CurrentDesktopLauncher();

// Installs launcher (not owned; null restores the one that does nothing) and
// returns the one installed before.
DesktopLauncher* SetDesktopLauncher(DesktopLauncher* launcher);

// Installs a launcher for its lifetime, then restores the one before.
class ScopedDesktopLauncher
{
public:
    explicit ScopedDesktopLauncher(DesktopLauncher& launcher)
        : m_previous(SetDesktopLauncher(&launcher))
    {
    }
    ~ScopedDesktopLauncher() { SetDesktopLauncher(m_previous); }
    ScopedDesktopLauncher(const ScopedDesktopLauncher&) = delete;
    ScopedDesktopLauncher& operator=(const ScopedDesktopLauncher&) = delete;

private:
    DesktopLauncher* m_previous;
};
