// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// How a run is paused: Linux cannot safely suspend a thread, so the worker
// passes this gate at its check points (before each archive, each photo, each
// folder job). Pause closes it; the worker then waits inside Pass until the
// gate opens again or the run is stopped.
class PauseGate
{
public:
    // Called on the worker's thread when it comes to a halt at a closed gate.
    void SetHeldCallback(std::function<void()> onHeld);

    void Close();
    void Open();
    bool IsClosed() const;
    // True while a worker waits at the closed gate.
    bool IsHolding() const;

    // The worker's check point. Returns at once when the gate is open; else
    // runs beforeHold, then waits until it opens or running drops to 0.
    // Returns running != 0.
    bool Pass(const std::atomic<int>& running, const std::function<void()>& beforeHold = {});

    // Wakes a waiting worker so that it sees a cleared running flag.
    void Wake();

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_closed = false;
    bool m_holding = false;
    std::function<void()> m_onHeld;
};
