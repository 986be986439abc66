// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliprogress.h"

#include "util/textformat.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Minimum gap between redraws once a line is on screen.
constexpr int kRefreshMs = 100;
// The line is cut to this width by shortening only the current text, never the counts.
constexpr int kLineWidth = 100;

} // namespace

// Progress is drawn only when stderr is a terminal; otherwise every method returns at once.
CliProgress::CliProgress()
    : m_enabled(isatty(STDERR_FILENO))
{
    m_sinceRefresh.start();
}

// Only non-empty main texts are shown. While the state is searching, each one also counts as one
// folder.
void CliProgress::StatusText(int which, const QString& text)
{
    if (!m_enabled || which != kStatusMainText || text.isEmpty())
        return;
    std::lock_guard lock(m_lock);
    if (m_searching)
        ++m_folders;
    m_current = text;
    Refresh();
}

void CliProgress::StatusState(int state)
{
    if (!m_enabled)
        return;
    std::lock_guard lock(m_lock);
    // Only these three states switch the counting mode; any other state leaves it as it was.
    if (state == kStateSearching || state == kStateScanning || state == kStateExtracting)
        m_searching = state == kStateSearching;
}

void CliProgress::ScanFolder(const QString&)
{
    CountArchive();
}

// Locks because calls arrive from the worker and from the search's pool threads.
void CliProgress::CountArchive()
{
    if (!m_enabled)
        return;
    std::lock_guard lock(m_lock);
    ++m_archives;
    Refresh();
}

void CliProgress::Finish()
{
    if (!m_enabled)
        return;
    std::lock_guard lock(m_lock);
    // Returns to the start of the line and erases it, so output after the run starts on a clean
    // line.
    if (m_shown)
        std::fprintf(stderr, "\r\033[K");
    m_shown = false;
}

// Runs with m_lock held. The first draw always happens; later draws wait at least 100 ms, and
// counts raised in between appear at the next draw. Example: a 24-character prefix leaves room for
// 76, so a 100-character path shows as "..." plus its last 73 characters.
void CliProgress::Refresh()
{
    if (m_shown && m_sinceRefresh.elapsed() < kRefreshMs)
        return;
    m_sinceRefresh.restart();
    QString line
        = QStringLiteral("%1 folders, %2 archives: ").arg(FormatCount(m_folders), FormatCount(m_archives));
    const int room = kLineWidth - int(line.size());
    QString current = m_current;
    if (current.size() > room && room > 3)
        current = QStringLiteral("...") + current.right(room - 3);
    line += current;
    std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
    std::fflush(stderr);
    m_shown = true;
}
