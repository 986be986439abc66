// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/runprogress.h"

#include <gtest/gtest.h>

namespace {

TEST(RunProgress, PercentTimeLeftAndText)
{
    const struct
    {
        RunProgress progress;
        int percent;
        qint64 secondsLeft;
        QString text;
    } cases[] = {
        { { 0, 4, 0, 40, 0, 4000, 0 }, 0, -1, "0 of 4 archives, 0 of 40 photos, 0 bytes of 3.90 KB" },
        { { 1, 4, 10, 40, 1000, 4000, 30 }, 25, 90,
            "1 of 4 archives, 10 of 40 photos, 1000 bytes of 3.90 KB, about 1:30 left" },
        { { 4, 4, 40, 40, 4000, 4000, 61 }, 100, 0,
            "4 of 4 archives, 40 of 40 photos, 3.90 KB of 3.90 KB, about 0:00 left" },
        // Archives without bytes count by archives.
        { { 1, 2, 0, 0, 0, 0, 5 }, 50, -1, "1 of 2 archives, 0 of 0 photos, 0 bytes of 0 bytes" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.progress.Percent(), c.percent) << c.text.toStdString();
        EXPECT_EQ(c.progress.SecondsLeft(), c.secondsLeft) << c.text.toStdString();
        EXPECT_EQ(c.progress.Text(), c.text);
    }
}

} // namespace
