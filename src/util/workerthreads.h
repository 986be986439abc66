// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run jobs in the order they are handed over, so that the
// jobs overlap with each other and with the thread that hands them over. The
// threads live as long as the object.
class WorkerThreads
{
public:
    explicit WorkerThreads(unsigned int threadCount);
    // Runs the jobs still queued, then ends the threads.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    template <typename Result> std::future<Result> Run(std::packaged_task<Result()> job)
    {
        std::future<Result> result = job.get_future();
        Queue(std::packaged_task<void()>([job = std::move(job)]() mutable { job(); }));
        return result;
    }

private:
    void Queue(std::packaged_task<void()> job);
    void Work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<void()>> m_queue;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};
