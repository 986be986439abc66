// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/preparedrows.h"

#include <gtest/gtest.h>

namespace {

// A row whose only cell text is label, so a taken row can be told apart by texts.value(0).
CheckListView::NewRow RowNamed(const char* text)
{
    CheckListView::NewRow row;
    row.texts = QStringList { QString::fromLatin1(text) };
    return row;
}

// Each path gives its first row, once, in whatever order the paths are asked for.
TEST(PreparedRows, EachPathGivesItsFirstRowOnce)
{
    const struct
    {
        const char* order;
        QStringList takes; // paths asked for, in turn
        QStringList expected; // the row each gave, "-" for none
    } cases[] = {
        { "as made", { "a", "b", "c" }, { "a1", "b", "c" } },
        { "backwards", { "c", "b", "a" }, { "c", "b", "a1" } },
        { "skipping", { "b", "a", "c" }, { "b", "a1", "c" } },
        { "twice", { "a", "a", "b", "b" }, { "a1", "-", "b", "-" } },
        { "twice after the next", { "a", "b", "a" }, { "a1", "b", "-" } },
        { "unknown and case", { "x", "A", "a" }, { "-", "-", "a1" } },
    };
    // Each case starts from fresh rows: "a" is added twice but keeps its first row a1, so Count is
    // 3, not 4.
    for (const auto& test : cases) {
        PreparedRows rows;
        rows.Add("a", RowNamed("a1"));
        rows.Add("b", RowNamed("b"));
        rows.Add("a", RowNamed("a2"));
        rows.Add("c", RowNamed("c"));
        EXPECT_EQ(rows.Count(), 3);
        QStringList given;
        for (const QString& path : test.takes) {
            const std::optional<CheckListView::NewRow> row = rows.Take(path);
            // A path with no row left gives "-"; paths match exactly, so "A" finds nothing while
            // "a" still does.
            given << (row ? row->texts.value(0) : QStringLiteral("-"));
        }
        EXPECT_EQ(given, test.expected) << test.order;
        // After Clear nothing is left, not even for a path never taken.
        rows.Clear();
        EXPECT_EQ(rows.Count(), 0);
        EXPECT_FALSE(rows.Take("c")) << test.order;
    }
}

} // namespace
