// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/runtimer.h"
#include "mainwindow/taskbarprogress.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(RunTimer, ElapsedTextShowsHoursMinutesAndSeconds)
{
    // 3725 s is 1 h 2 min 5 s; negative values show as zero, and hours go past 24, so 108059 s
    // shows as 30:00:59.
    EXPECT_EQ(RunTimer::FormatElapsed(3725), QStringLiteral("1:02:05"));
    EXPECT_EQ(RunTimer::FormatElapsed(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(RunTimer::FormatElapsed(-5), QStringLiteral("0:00:00"));
    EXPECT_EQ(RunTimer::FormatElapsed(36000 * 3 + 59), QStringLiteral("30:00:59"));
}

TEST(RunTimer, StopFreezesTheElapsedTime)
{
    qint64 now = 1000;
    // The clock is a function returning seconds, so the test moves time by assigning now.
    RunTimer timer([&now] { return now; });
    EXPECT_EQ(timer.GetState(), RunTimer::kStopped);
    timer.Start();
    now = 1100;
    EXPECT_EQ(timer.Elapsed(), 100);
    now = 1200;
    timer.Stop();
    // A stopped timer reports 100 percent.
    EXPECT_EQ(timer.Percent(), 100);
    now = 5000;
    // A second Stop at a later time leaves the elapsed time at 200 s, as the first Stop froze it.
    timer.Stop();
    EXPECT_EQ(timer.Elapsed(), 200);
    EXPECT_EQ(timer.ElapsedText(), QStringLiteral("0:03:20"));
}

struct Shown
{
    double progress;
    bool visible;
};

TEST(TaskbarProgress, ShowsCompletedOfTotalAndHidesBetweenRuns)
{
    std::vector<Shown> shown;
    TaskbarProgress taskbar;
    taskbar.Step(-1); // before Create: nothing shown, nothing fails
    ASSERT_TRUE(taskbar.Create([&shown](double progress, bool visible) {
        shown.push_back({ progress, visible });
    }));
    taskbar.SetIndeterminate(true);
    taskbar.Reset();
    taskbar.SetTotal(4);
    taskbar.Step(-1);
    taskbar.Step(-1);
    taskbar.Step(3);
    taskbar.Reset();
    taskbar.End();
    taskbar.Step(-1);

    // One entry per report: three hidden zeros come before the first step, each Step(-1) adds one
    // of four, Step(3) shows 3 of 4 as 0.75, Reset and End hide at zero, and the Step after End
    // adds nothing.
    const std::vector<std::pair<double, bool>> expected = { { 0, false }, { 0, false }, { 0, false },
        { 0.25, true }, { 0.5, true }, { 0.75, true }, { 0, false }, { 0, false } };
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(shown[i].progress, expected[i].first) << i;
        EXPECT_EQ(shown[i].visible, expected[i].second) << i;
    }
    // After End the taskbar is no longer created, which is why the last Step reported nothing.
    EXPECT_FALSE(taskbar.IsCreated());
}

TEST(TaskbarProgress, StepsFromWorkersAreAllCounted)
{
    TaskbarProgress taskbar;
    taskbar.Create([](double, bool) {});
    taskbar.SetTotal(4000);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&taskbar] {
            for (int step = 0; step < 1000; ++step)
                taskbar.Step(-1);
        });
    for (std::thread& worker : workers)
        worker.join();
    // Four threads of 1000 steps each must total exactly 4000, so no step taken at the same time
    // as another may be lost.
    EXPECT_EQ(taskbar.Completed(), 4000u);
}

} // namespace
