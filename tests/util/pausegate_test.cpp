// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/pausegate.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

TEST(PauseGate, OpenGatePassesAtOnce)
{
    PauseGate gate;
    std::atomic<int> running { 1 };
    // With the gate open, Pass returns at once and reports whether running is set.
    EXPECT_TRUE(gate.Pass(running));
    running = 0;
    EXPECT_FALSE(gate.Pass(running));
}

TEST(PauseGate, ClosedGateHoldsUntilOpened)
{
    PauseGate gate;
    std::atomic<int> running { 1 };
    std::promise<void> held;
    gate.SetHeldCallback([&] { held.set_value(); });
    gate.Close();
    auto worker = std::async(std::launch::async, [&] { return gate.Pass(running); });
    // Waiting for the held callback makes sure the worker is parked inside Pass before IsHolding
    // is checked, or the check could run before the worker gets there.
    held.get_future().wait();
    EXPECT_TRUE(gate.IsHolding());
    gate.Open();
    EXPECT_TRUE(worker.get());
    EXPECT_FALSE(gate.IsHolding());
}

TEST(PauseGate, StopReleasesAHeldWorker)
{
    PauseGate gate;
    std::atomic<int> running { 1 };
    std::promise<void> held;
    gate.SetHeldCallback([&] { held.set_value(); });
    gate.Close();
    auto worker = std::async(std::launch::async, [&] { return gate.Pass(running); });
    held.get_future().wait();
    // Clearing running alone does not free the parked worker: Wake makes it look again, so Pass
    // returns false while the gate stays closed.
    running = 0;
    gate.Wake();
    EXPECT_FALSE(worker.get());
    EXPECT_TRUE(gate.IsClosed());
}

} // namespace
