// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The elapsed time of a run, in whole seconds of the system clock. Pausing a
// run does not stop its timer: the elapsed time includes pauses.
class RunTimer
{
public:
    enum State
    {
        kStopped = 0,
        kRunning = 1,
        kPaused = 2,
    };

    using Clock = std::function<qint64()>;

    // clock gives seconds since 1970; the system clock when empty.
    explicit RunTimer(Clock clock = {});

    void Start();
    // Does nothing when stopped.
    void Stop();
    qint64 Elapsed();
    // "h:mm:ss"; a negative time shows 0:00:00.
    QString ElapsedText();
    static QString FormatElapsed(qint64 seconds);

    int GetState() const { return m_state; }
    int Percent() const { return m_percent; }

private:
    Clock m_clock;
    int m_state = kStopped;
    qint64 m_start = 0;
    qint64 m_last = 0;
    int m_percent = 0;
};
