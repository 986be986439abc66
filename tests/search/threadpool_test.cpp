// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/threadpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A door jobs wait at until the test opens it.
struct Gate
{
    // One mutex guards both open and arrived, and the one condition variable serves both
    // directions: jobs waiting for open, and the test waiting for arrivals.
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int arrived = 0;

    // Counts this job in and wakes WaitForArrivals before blocking, so the test learns that a
    // worker is busy and can hold it there until Open.
    void Pass()
    {
        std::unique_lock guard(lock);
        ++arrived;
        changed.notify_all();
        changed.wait(guard, [&] { return open; });
    }
    void WaitForArrivals(int count)
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return arrived >= count; });
    }
    void Open()
    {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }
};

// Busy-waits with yield and has no timeout, so a pool that never reaches the condition hangs the
// test instead of failing it.
template <typename Predicate> void SpinUntil(Predicate done)
{
    while (!done())
        std::this_thread::yield();
}

TEST(ThreadPoolTest, FrontJobsRunBeforeBackJobs)
{
    // With the one worker held at the gate, every later job stays queued, so the order they run in
    // shows only where Submit put them: 'a', given false, runs ahead of 'b' and 'c', given true.
    ThreadPool pool(1, "order");
    auto gate = std::make_shared<Gate>();
    std::mutex lock;
    std::vector<char> order;
    auto record = [&](char name) {
        return [&, name] {
            std::lock_guard guard(lock);
            order.push_back(name);
        };
    };
    pool.Submit([gate] { gate->Pass(); }, true);
    // Waiting for the arrival makes sure the worker has taken the gate job off the queue before
    // the others are submitted.
    gate->WaitForArrivals(1);
    pool.Submit(record('b'), true);
    pool.Submit(record('c'), true);
    pool.Submit(record('a'), false);
    gate->Open();
    SpinUntil([&] { return pool.IsIdle(); });
    EXPECT_EQ(order, (std::vector<char> { 'a', 'b', 'c' }));
}

TEST(ThreadPoolTest, IsNotIdleWhileAJobRuns)
{
    ThreadPool pool(2, "idle");
    EXPECT_TRUE(pool.IsIdle());
    auto gate = std::make_shared<Gate>();
    pool.Submit([gate] { gate->Pass(); }, true);
    gate->WaitForArrivals(1);
    // Two workers and one held job: the pool counts as busy even though a second worker is free.
    EXPECT_FALSE(pool.IsIdle());
    gate->Open();
    SpinUntil([&] { return pool.IsIdle(); });
    EXPECT_FALSE(pool.IsStopping());
}

TEST(ThreadPoolTest, WorkersAreReusedAcrossBatches)
{
    ThreadPool pool(2, "reuse");
    std::atomic<int> done = 0;
    std::mutex lock;
    std::vector<std::thread::id> seen;
    // Three batches of 50 on two workers; at most two distinct thread ids across all 150 jobs
    // shows that no batch starts new threads.
    for (int batch = 0; batch < 3; ++batch) {
        for (int i = 0; i < 50; ++i) {
            pool.Submit(
                [&] {
                    std::lock_guard guard(lock);
                    if (std::find(seen.begin(), seen.end(), std::this_thread::get_id()) == seen.end())
                        seen.push_back(std::this_thread::get_id());
                    ++done;
                },
                true);
        }
        SpinUntil([&] { return pool.IsIdle(); });
        EXPECT_EQ(done, 50 * (batch + 1));
    }
    EXPECT_EQ(pool.ThreadCount(), 2);
    EXPECT_LE(seen.size(), 2u);
}

TEST(ThreadPoolTest, DestroyLetsGoOfAJobThatOutlastsTheBudget)
{
    // The gate and both flags are shared pointers copied into the jobs, so they outlive the pool's
    // scope while the released worker still runs.
    auto gate = std::make_shared<Gate>();
    auto queuedRan = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        ThreadPool pool(1, "budget");
        pool.SetShutdownBudget(100);
        pool.Submit(
            [gate, finished] {
                gate->Pass();
                *finished = true;
            },
            true);
        pool.Submit([queuedRan] { *queuedRan = true; }, true);
        gate->WaitForArrivals(1);

        // Destroy returns while the one worker is still held at the gate, past the budget set
        // above; the queued second job is dropped and never runs.
        pool.Destroy();
        EXPECT_TRUE(pool.IsStopping());
        EXPECT_EQ(pool.ThreadCount(), 0);
        EXPECT_FALSE(*finished);
    }
    // The pool is gone; the worker it let go finishes its job on its own.
    gate->Open();
    SpinUntil([&] { return finished->load(); });
    EXPECT_FALSE(*queuedRan);
}

TEST(ThreadPoolTest, CreateWithoutThreadsSucceeds)
{
    // A default-constructed pool has no threads until Create; Create(0) still succeeds and leaves
    // it idle, and a second Create on the same pool sets up two workers.
    ThreadPool pool;
    EXPECT_TRUE(pool.Create(0, "none"));
    EXPECT_EQ(pool.ThreadCount(), 0);
    EXPECT_TRUE(pool.IsIdle());
    EXPECT_TRUE(pool.Create(2, "again"));
    EXPECT_EQ(pool.ThreadCount(), 2);
    EXPECT_FALSE(pool.IsStopping());
}

} // namespace
