// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imaging/imagedecoding.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run image checks in the order they are handed over,
// one per processor, so that checks overlap with each other and with the
// extraction that hands them over. The threads live as long as the object.
class CheckWorkers
{
public:
    explicit CheckWorkers(unsigned int threadCount);
    // Runs the checks still queued, then ends the threads.
    ~CheckWorkers();
    CheckWorkers(const CheckWorkers&) = delete;
    CheckWorkers& operator=(const CheckWorkers&) = delete;

    std::future<PhotoCheck> Run(std::packaged_task<PhotoCheck()> check);

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<PhotoCheck()>> m_queue;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};
