// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

// A fixed set of worker threads that take jobs from one queue. The threads
// are made once and reused by every search; Destroy stops them within a
// bounded time.
class ThreadPool
{
public:
    using PoolJob = std::function<void()>;

    // Budget of Destroy: 100 units per 50 ms of waiting, so 5000 is 2.5 s.
    static constexpr int kShutdownBudget = 5000;

    ThreadPool() = default;
    ThreadPool(int threadCount, const QString& name);
    virtual ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Stops any earlier threads, then starts threadCount workers. With 0
    // workers it succeeds at once (and a search then ends at once).
    bool Create(int threadCount, const QString& name);

    // Queues the job at the back (atEnd) or the front and wakes one idle
    // worker; when all are busy, the next free one takes it.
    void Submit(PoolJob job, bool atEnd);

    // True when nothing is queued and every worker is waiting for work.
    bool IsIdle() const;
    // True once Destroy has begun, until the next Create.
    bool IsStopping() const;
    // Number of workers started by the last Create and not yet destroyed.
    int ThreadCount() const;

    // Tells every worker to leave and waits until they are all idle, at most
    // for the shutdown budget. A worker still inside a job after that is let go
    // and ends on its own when the job returns; queued jobs are dropped.
    void Destroy();

    void SetShutdownBudget(int budget) { m_shutdownBudget = budget; }

private:
    struct State;
    struct PoolThread;
    static void WorkerLoop(std::shared_ptr<State> state, PoolThread* self);

    // Shared with the workers, so a worker let go by Destroy still has its
    // queue and wake flag when its job returns.
    std::shared_ptr<State> m_state;
    int m_shutdownBudget = kShutdownBudget;
};
