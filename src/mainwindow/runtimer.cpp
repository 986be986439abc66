// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/runtimer.h"

#include <QDateTime>

// An empty Clock is replaced by the system clock in whole seconds. A given clock is moved in and
// serves every reading.
RunTimer::RunTimer(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentSecsSinceEpoch(); }))
{
}

void RunTimer::Start()
{
    m_percent = 0;
    m_state = kRunning;
    // Both stamps take one reading, so Elapsed is 0 right after Start, and a restart drops the
    // previous run's time.
    m_start = m_last = m_clock();
}

void RunTimer::Stop()
{
    if (m_state == kStopped)
        return;
    m_last = m_clock();
    m_state = kStopped;
    m_percent = 100;
}

qint64 RunTimer::Elapsed()
{
    // Only a running timer reads the clock. In any other state the last reading stands, so Elapsed
    // after Stop stays fixed.
    if (m_state == kRunning)
        m_last = m_clock();
    return m_last - m_start;
}

QString RunTimer::ElapsedText()
{
    return FormatElapsed(Elapsed());
}

QString RunTimer::FormatElapsed(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
