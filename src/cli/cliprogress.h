// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/runobserver.h"

#include <QElapsedTimer>

#include <atomic>
#include <mutex>

// Shows a run's progress as one line on stderr, refreshed at most ten times
// a second, and only when stderr is a terminal.
class CliProgress : public RunObserver
{
public:
    CliProgress();
    void StatusText(int which, const QString& text) override;
    void StatusState(int state) override;
    void ScanFolder(const QString& folder) override;

    // Counts one archive done (the unpack run's step).
    void CountArchive();
    // Ends the progress line so that normal output starts on a new line.
    void Finish();

private:
    void Refresh();

    const bool m_enabled;
    std::mutex m_lock;
    QElapsedTimer m_sinceRefresh;
    bool m_searching = false;
    int m_folders = 0;
    int m_archives = 0;
    QString m_current;
    bool m_shown = false;
};
