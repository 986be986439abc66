// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/runprogress.h"

#include <gtest/gtest.h>

namespace {

TEST(RunProgress, PercentTimeLeftAndText)
{
    // The cases fit percent as bytes done over all bytes, e.g. 3000 of 10000 gives 30 with no
    // archive done, and as archives when there are no bytes, 1 of 2 giving 50; time left scales
    // the elapsed seconds by the bytes still to go, e.g. 30 s for 1000 of 4000 leaves 90, and zero
    // elapsed or zero bytes gives -1. KB is 1024 bytes: 4000 shows as 3.90 KB.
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
        // Past an hour the hours show.
        { { 1, 9, 1, 9, 1000, 9000, 500 }, 11, 4000,
            "1 of 9 archives, 1 of 9 photos, 1000 bytes of 8.78 KB, about 1:06:40 left" },
        // Part of an archive done counts its photos and bytes so far.
        { { 0, 1, 3, 10, 3000, 10000, 3 }, 30, 7,
            "0 of 1 archives, 3 of 10 photos, 2.92 KB of 9.76 KB, about 0:07 left" },
        // Archives without bytes count by archives.
        { { 1, 2, 0, 0, 0, 0, 5 }, 50, -1, "1 of 2 archives, 0 of 0 photos, 0 bytes of 0 bytes" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.progress.Percent(), c.percent) << c.text.toStdString();
        EXPECT_EQ(c.progress.SecondsLeft(), c.secondsLeft) << c.text.toStdString();
        EXPECT_EQ(c.progress.Text().toStdString(), c.text.toStdString());
    }
}

TEST(RunProgress, ScanAndRowTexts)
{
    EXPECT_EQ(RunProgress::ScanText(0, 3), QStringLiteral("Examined 0 of 3 archives"));
    // Counts above 999 get group separators, 1200 showing as 1,200.
    EXPECT_EQ(RunProgress::ScanText(1200, 20000), QStringLiteral("Examined 1,200 of 20,000 archives"));
    EXPECT_EQ(RunProgress::RowText(12, 40), QStringLiteral("12/40 photos"));
    EXPECT_EQ(RunProgress::RowText(0, 1500), QStringLiteral("0/1,500 photos"));
}

} // namespace
