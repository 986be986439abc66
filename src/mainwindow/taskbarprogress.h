// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>

#include <functional>

// The progress shown on the program's entry in the desktop's task bar or
// dock. It speaks through a sink that shows a fraction (0 to 1) or hides the
// bar; the main window gives it the launcher-entry signal of the platform
// layer. Without a sink (or before Create) every call does nothing. The
// launcher entry has no "busy" look, so an indeterminate state hides the bar.
class TaskbarProgress
{
public:
    using Sink = std::function<void(double progress, bool visible)>;

    // The program's launcher entry on the session bus (silent without one).
    static Sink LauncherEntrySink();

    bool Create(Sink sink);
    // Hides the bar and lets the sink go.
    void End();
    // Completed and total become 0; the bar is hidden.
    void Reset();
    void SetTotal(quint64 total);
    // -1 adds one to completed, any other value sets it; the bar shows
    // completed of total. Safe from a worker thread.
    void Step(qint64 value);
    void SetIndeterminate(bool indeterminate);

    quint64 Completed() const;
    quint64 Total() const;
    bool IsCreated() const;

private:
    mutable QMutex m_mutex;
    Sink m_sink;
    quint64 m_completed = 0;
    quint64 m_total = 0;
};
