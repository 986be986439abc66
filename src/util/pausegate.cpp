// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/pausegate.h"

void PauseGate::SetHeldCallback(std::function<void()> onHeld)
{
    std::lock_guard lock(m_lock);
    m_onHeld = std::move(onHeld);
}

void PauseGate::Close()
{
    std::lock_guard lock(m_lock);
    m_closed = true;
}

void PauseGate::Open()
{
    {
        std::lock_guard lock(m_lock);
        m_closed = false;
    }
    // m_closed was written under the lock, so a waiter's predicate sees it. The notify comes after
    // the lock is released, so the woken worker can take the lock at once.
    m_changed.notify_all();
}

bool PauseGate::IsClosed() const
{
    std::lock_guard lock(m_lock);
    return m_closed;
}

bool PauseGate::IsHolding() const
{
    std::lock_guard lock(m_lock);
    return m_holding;
}

void PauseGate::Wake()
{
    {
        // Taking and dropping the lock orders this notify after any waiter's predicate check, so a
        // running flag cleared just before is not missed between that check and the wait.
        std::lock_guard lock(m_lock);
    }
    m_changed.notify_all();
}

bool PauseGate::Pass(const std::atomic<int>& running, const std::function<void()>& beforeHold)
{
    std::unique_lock lock(m_lock);
    if (!m_closed || !running)
        return running != 0;
    if (beforeHold) {
        // beforeHold runs unlocked so it may use the gate. The state is checked again afterwards
        // because the gate may have opened or the run may have stopped in the meantime.
        lock.unlock();
        beforeHold();
        lock.lock();
        if (!m_closed || !running)
            return running != 0;
    }
    m_holding = true;
    // The callback is copied under the lock and then called unlocked, so a concurrent
    // SetHeldCallback cannot swap it mid-call.
    const std::function<void()> onHeld = m_onHeld;
    lock.unlock();
    if (onHeld)
        onHeld();
    lock.lock();
    m_changed.wait(lock, [&] { return !m_closed || !running; });
    m_holding = false;
    return running != 0;
}
