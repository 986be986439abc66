// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/threadpool.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct ThreadPool::PoolThread
{
    std::thread thread;
    std::condition_variable wake;
    // Set by Submit to wake the worker; the worker clears it when it finds the
    // queue empty, so a set flag means "busy or about to be".
    bool awake = false;
};

struct ThreadPool::State
{
    mutable std::mutex lock;
    std::deque<PoolJob> queue;
    std::vector<std::unique_ptr<PoolThread>> threads;
    // Workers that Destroy let go while still inside a job, kept until they return.
    std::vector<std::unique_ptr<PoolThread>> abandoned;
    // Written under the lock; read without it by jobs that poll it often.
    std::atomic<bool> stopping = false;
    std::condition_variable workerIdle;
};

ThreadPool::ThreadPool(int threadCount, const QString& name)
{
    Create(threadCount, name);
}

ThreadPool::~ThreadPool()
{
    Destroy();
}

bool ThreadPool::Create(int threadCount, const QString& name)
{
    Destroy();
    m_state = std::make_shared<State>();
    // Thread names are limited to 15 bytes; they only help debuggers and top.
    const QByteArray threadName = name.toUtf8().left(15);
    std::lock_guard guard(m_state->lock);
    for (int i = 0; i < threadCount; ++i) {
        auto worker = std::make_unique<PoolThread>();
        try {
            worker->thread = std::thread(&ThreadPool::WorkerLoop, m_state, worker.get());
        } catch (const std::system_error&) {
            return false;
        }
        pthread_setname_np(worker->thread.native_handle(), threadName.constData());
        m_state->threads.push_back(std::move(worker));
    }
    return true;
}

void ThreadPool::WorkerLoop(std::shared_ptr<State> state, PoolThread* self)
{
    std::unique_lock lock(state->lock);
    for (;;) {
        self->wake.wait(lock, [&] { return self->awake || state->stopping; });
        if (state->stopping)
            break;
        if (state->queue.empty()) {
            self->awake = false;
            state->workerIdle.notify_all();
            continue;
        }
        PoolJob job = std::move(state->queue.front());
        state->queue.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
    self->awake = false;
    state->workerIdle.notify_all();
}

void ThreadPool::Submit(PoolJob job, bool atEnd)
{
    if (!m_state)
        return;
    std::lock_guard guard(m_state->lock);
    if (atEnd)
        m_state->queue.push_back(std::move(job));
    else
        m_state->queue.push_front(std::move(job));
    for (auto& worker : m_state->threads) {
        if (!worker->awake) {
            worker->awake = true;
            worker->wake.notify_one();
            break;
        }
    }
}

bool ThreadPool::IsIdle() const
{
    if (!m_state)
        return true;
    std::lock_guard guard(m_state->lock);
    if (!m_state->queue.empty())
        return false;
    for (const auto& worker : m_state->threads) {
        if (worker->awake)
            return false;
    }
    return true;
}

bool ThreadPool::IsStopping() const
{
    return m_state && m_state->stopping.load();
}

int ThreadPool::ThreadCount() const
{
    if (!m_state)
        return 0;
    std::lock_guard guard(m_state->lock);
    return int(m_state->threads.size());
}

void ThreadPool::Destroy()
{
    if (!m_state)
        return;
    State& state = *m_state;
    std::unique_lock lock(state.lock);
    state.stopping = true;
    for (auto& worker : state.threads)
        worker->wake.notify_one();

    // The budget counts 100 per 50 ms round of waiting.
    const auto budget = std::chrono::milliseconds(m_shutdownBudget / 100 * 50);
    state.workerIdle.wait_for(lock, budget, [&] {
        for (const auto& worker : state.threads) {
            if (worker->awake)
                return false;
        }
        return true;
    });

    // An idle worker has left its loop or is about to, so joining it is quick.
    std::vector<std::unique_ptr<PoolThread>> finished;
    for (auto& worker : state.threads) {
        if (worker->awake) {
            worker->thread.detach();
            state.abandoned.push_back(std::move(worker));
        } else {
            finished.push_back(std::move(worker));
        }
    }
    state.threads.clear();
    const std::deque<PoolJob> dropped = std::move(state.queue);
    state.queue.clear();
    lock.unlock();
    for (auto& worker : finished)
        worker->thread.join();
}
