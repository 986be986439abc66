// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktoplauncher.h"

#include <atomic>

namespace {

class NullDesktopLauncher : public DesktopLauncher
{
public:
    bool OpenWithDefault(const QString&) override { return false; }
    bool OpenUrl(const QUrl&) override { return false; }
    bool RevealInFileManager(const QString&) override { return false; }
};

// The null launcher lives for the whole program, so g_launcher is never null and
// CurrentDesktopLauncher can always dereference it.
NullDesktopLauncher g_nullLauncher;
std::atomic<DesktopLauncher*> g_launcher { &g_nullLauncher };

} // namespace

DesktopLauncher& CurrentDesktopLauncher()
{
    return *g_launcher.load();
}

DesktopLauncher* SetDesktopLauncher(DesktopLauncher* launcher)
{
    DesktopLauncher* previous = g_launcher.exchange(launcher ? launcher : &g_nullLauncher);
    // The null launcher comes back as nullptr, so passing the result back in, as
    // ScopedDesktopLauncher does, restores it.
    return previous == &g_nullLauncher ? nullptr : previous;
}
