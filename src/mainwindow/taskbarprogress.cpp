// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/taskbarprogress.h"

#include "platform/launcherentry.h"

#include <QMutexLocker>

TaskbarProgress::Sink TaskbarProgress::LauncherEntrySink()
{
    return [](double progress, bool visible) { SendLauncherProgress(progress, visible); };
}

// Any earlier sink is replaced. A new sink is told at once to hide the bar. The result says
// whether a sink is now held.
bool TaskbarProgress::Create(Sink sink)
{
    QMutexLocker lock(&m_mutex);
    m_sink = std::move(sink);
    if (m_sink)
        m_sink(0.0, false);
    return bool(m_sink);
}

void TaskbarProgress::End()
{
    QMutexLocker lock(&m_mutex);
    if (m_sink)
        m_sink(0.0, false);
    // The sink is told to hide before it is dropped, since afterwards nothing can reach it.
    m_sink = nullptr;
}

void TaskbarProgress::Reset()
{
    QMutexLocker lock(&m_mutex);
    m_completed = 0;
    m_total = 0;
    if (m_sink)
        m_sink(0.0, false);
}

void TaskbarProgress::SetTotal(quint64 total)
{
    QMutexLocker lock(&m_mutex);
    m_total = total;
}

void TaskbarProgress::Step(qint64 value)
{
    QMutexLocker lock(&m_mutex);
    // -1 adds one, so completed 4 becomes 5. Any other negative value clamps to 0.
    m_completed = value == -1 ? m_completed + 1 : quint64(std::max<qint64>(value, 0));
    // With a total of 0 nothing is sent, which avoids dividing by zero. The fraction is capped at
    // 1, so 5 of 20 shows 0.25 and 25 of 20 shows 1.
    if (m_sink && m_total > 0)
        m_sink(std::min(1.0, double(m_completed) / double(m_total)), true);
}

void TaskbarProgress::SetIndeterminate(bool indeterminate)
{
    QMutexLocker lock(&m_mutex);
    if (!m_sink)
        return;
    // Leaving the indeterminate state redraws the current fraction at once rather than waiting for
    // the next Step.
    if (indeterminate || m_total == 0)
        m_sink(0.0, false);
    else
        m_sink(std::min(1.0, double(m_completed) / double(m_total)), true);
}

quint64 TaskbarProgress::Completed() const
{
    QMutexLocker lock(&m_mutex);
    return m_completed;
}

quint64 TaskbarProgress::Total() const
{
    QMutexLocker lock(&m_mutex);
    return m_total;
}

bool TaskbarProgress::IsCreated() const
{
    QMutexLocker lock(&m_mutex);
    return bool(m_sink);
}
