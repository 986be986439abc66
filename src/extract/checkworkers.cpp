// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/checkworkers.h"

CheckWorkers::CheckWorkers(unsigned int threadCount)
{
    // Each thread runs Work until the destructor closes the pool.
    for (unsigned int i = 0; i < threadCount; ++i)
        m_threads.emplace_back(&CheckWorkers::Work, this);
}

CheckWorkers::~CheckWorkers()
{
    {
        std::lock_guard lock(m_lock);
        // Set under the lock so a worker between its test and its wait cannot miss the wake-up.
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::future<PhotoCheck> CheckWorkers::Run(std::packaged_task<PhotoCheck()> check)
{
    std::future<PhotoCheck> result = check.get_future();
    {
        std::lock_guard lock(m_lock);
        m_queue.push_back(std::move(check));
    }
    m_wake.notify_one();
    return result;
}

void CheckWorkers::Work()
{
    for (;;) {
        std::packaged_task<PhotoCheck()> check;
        {
            std::unique_lock lock(m_lock);
            // On closing a worker returns only once the queue is empty, so every handed-over check
            // runs.
            m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            check = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Run outside the lock so other workers keep taking checks; the task stores its value or
        // exception in the future.
        check();
    }
}
