// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/listcompare.h"

#include <gtest/gtest.h>

namespace {

// Sign folds any comparison result to -1, 0 or 1, so each case only states the order it expects
// and not how far apart the two texts are.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

TEST(CompareListTexts, EachKindComparesByWhatItMeans)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    // Each case gives the expected sign of comparing a with b. For example, "1,024" against "999"
    // compares 1024 with 999 and gives 1, although as plain text "1" sorts before "9". "22.9 KB"
    // equals "22 KB" because, as the test below shows, a size is cut down to whole kilobytes.
    const Case cases[] = {
        // numbers, with thousands separators
        { "9", "10", -1 },
        { "1,024", "999", 1 },
        { "2,500", "2500", 0 },
        { "", "1", -1 },
        // sizes in kilobytes
        { "950 MB", "1.20 GB", -1 },
        { "1.20 GB", "2.00 GB", -1 },
        { "2.00 GB", "2 GB", 0 },
        { "999 KB", "1.00 MB", -1 },
        { "22.9 KB", "22 KB", 0 },
        { "1.50 TB", "999 GB", 1 },
        { "1,000 GB", "1.00 TB", -1 },
        { "5.00 MB", "532 bytes", 1 },
        // a size in bytes has no unit: it compares as text
        { "532 bytes", "9 KB", 1 },
        // dates of the list's layout
        { "03-15-2021  11:00:00 AM", "03-15-2021  01:00:00 PM", -1 },
        { "03-15-2021  12:30:00 AM", "03-15-2021  01:00:00 AM", -1 },
        { "03-15-2021  12:30:00 PM", "03-15-2021  01:00:00 PM", -1 },
        { "12-31-2020  11:59:59 PM", "01-01-2021  12:00:00 AM", -1 },
        { "02-01-2021  09:00:00 AM", "01-31-2021  09:00:00 PM", 1 },
        // everything else in logical order
        { "Zip File", "RAR Archive", 1 },
        { "a10.zip", "a9.zip", 1 },
        { "N/A", "No", -1 },
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(Sign(CompareListTexts(a, b)), c.order) << c.a << " vs " << c.b;
    }
}

TEST(SizeTextKilobytes, ConvertsEachUnit)
{
    // Worked example: 1.20 × 1024 × 1024 = 1258291.2, and the fraction is dropped.
    EXPECT_EQ(SizeTextKilobytes(QStringLiteral("1.20 GB")), 1258291);
    EXPECT_EQ(SizeTextKilobytes(QStringLiteral("950 MB")), 950 * 1024);
    EXPECT_EQ(SizeTextKilobytes(QStringLiteral("22.9 KB")), 22);
    // A count in bytes gives 0 kilobytes here; the table above orders such a text by its
    // characters instead.
    EXPECT_EQ(SizeTextKilobytes(QStringLiteral("532 bytes")), 0);
}

} // namespace
