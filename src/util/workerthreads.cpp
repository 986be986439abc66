// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/workerthreads.h"

WorkerThreads::WorkerThreads(unsigned int threadCount)
{
    for (unsigned int i = 0; i < threadCount; ++i)
        m_threads.emplace_back(&WorkerThreads::Work, this);
}

WorkerThreads::~WorkerThreads()
{
    {
        std::lock_guard lock(m_lock);
        // m_closing is set under the lock, so a worker between its predicate check and its wait
        // cannot miss the notify.
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerThreads::Queue(std::packaged_task<void()> job)
{
    {
        std::lock_guard lock(m_lock);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void WorkerThreads::Work()
{
    for (;;) {
        std::packaged_task<void()> job;
        {
            std::unique_lock lock(m_lock);
            // While closing, a worker keeps taking jobs until the queue is empty, and only then
            // returns; this is how the destructor drains the queue.
            m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The job runs outside the lock so other workers can take jobs meanwhile. packaged_task
        // stores a thrown exception in its future, so the thread goes on.
        job();
    }
}
