// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/checklistview.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Rows filled whole come out in the very order that adding them one by one
// and sorting the items gives: for every column and both directions, with
// sort keys, texts that tie and keys that tie.
TEST(CheckListView, RowsFilledWholeAreInTheOrderSortingGives)
{
    struct Data
    {
        const char* name;
        const char* size;
        qint64 sizeKey;
        const char* photos;
    };
    const Data data[] = {
        { "b10.zip", "99.6 KB", 101974, "3" },
        { "B2.zip", "99.1 KB", 101431, "10" },
        { "a.zip", "99.1 KB", 101432, "3" },
        { "c 1.zip", "1 KB", 1000, "2" },
        { "a1.zip", "99.1 KB", 101431, "2" },
        { "b2.zip", "1 GB", 1024LL * 1024 * 1024, "10" },
        { "b2.zip", "1 KB", 1000, "1" },
    };
    const auto makeList = [](CheckListView& list) {
        list.InsertColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 100);
        list.InsertColumn(1, QStringLiteral("Size"), Qt::AlignRight, 50);
        list.InsertColumn(2, QStringLiteral("Photos"), Qt::AlignRight, 50);
    };
    // Each row's value is its index in data, so the list of values read top to bottom is the row
    // order and can be compared between two views.
    const auto order = [](const CheckListView& list) {
        QList<qint32> values;
        for (int row = 0; row < list.RowCount(); ++row)
            values << list.GetRowValue(row);
        return values;
    };
    // Three columns in both directions give six cases, and each case builds its two views from
    // nothing.
    for (int column = 0; column < 3; ++column) {
        for (const bool ascending : { true, false }) {
            SCOPED_TRACE(::testing::Message() << "column " << column << (ascending ? " up" : " down"));
            CheckListView sorted;
            makeList(sorted);
            QList<QStringList> texts;
            for (const Data& d : data)
                texts << QStringList { d.name, d.size, d.photos };
            // This relies on AddRows keeping input order before Sort is called, so row i is
            // data[i] when its value and size key are set below.
            sorted.AddRows(texts);
            for (int row = 0; row < sorted.RowCount(); ++row) {
                sorted.SetRowValue(row, row);
                // Only the Size column gets a numeric key, because its texts do not sort like the
                // sizes do: "1 GB" against "99.6 KB", and three rows show "99.1 KB".
                sorted.SetCellSortKey(row, 1, data[row].sizeKey);
            }
            sorted.Sort(column, ascending);

            CheckListView filled;
            makeList(filled);
            // The sort is set while the view is still empty, so ReplaceRows has to place the rows
            // in sorted order itself.
            filled.Sort(column, ascending);
            std::vector<CheckListView::NewRow> rows;
            for (int i = 0; i < int(std::size(data)); ++i)
                rows.push_back(
                    { texts[i], i, QStringLiteral("tip %1").arg(i), i % 2 == 0, { { 1, data[i].sizeKey } } });
            filled.ReplaceRows(rows);

            // ASSERT stops the case here, because the checks below would only repeat the mismatch
            // row by row.
            ASSERT_EQ(order(filled), order(sorted));
            for (int row = 0; row < filled.RowCount(); ++row) {
                // The value maps the row back to its data entry, even where names tie, such as the
                // two "b2.zip" rows.
                const int i = filled.GetRowValue(row);
                EXPECT_EQ(filled.CellText(row, 0), QString::fromLatin1(data[i].name));
                EXPECT_EQ(filled.IsRowChecked(row), i % 2 == 0);
                EXPECT_EQ(filled.topLevelItem(row)->toolTip(2), QStringLiteral("tip %1").arg(i));
            }
        }
    }
}

} // namespace

namespace {

// The row a value is found at after each change, against a walk over the rows.
TEST(CheckListView, FindRowByValueFollowsEveryChangeOfTheRows)
{
    CheckListView list;
    list.InsertColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 100);
    // A plain linear scan that returns the first matching row or -1, used as the reference answer.
    const auto walk = [&list](qint32 value) {
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.GetRowValue(row) == value)
                return row;
        return -1;
    };
    // A fill gives values 10 upwards in input order, so "d","b","a","c" get 10, 11, 12 and 13.
    const auto fill = [&list](const QStringList& names) {
        std::vector<CheckListView::NewRow> rows;
        for (int i = 0; i < names.size(); ++i)
            rows.push_back({ { names[i] }, qint32(10 + i), {}, false, {} });
        list.ReplaceRows(std::move(rows));
    };
    const struct
    {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        { "filled",
            [&] {
                // Traced: sorting up gives a12 b11 c13 d10, and sorting down gives d10 c13 b11
                // a12. Deleting row 1 drops 13. The added "e" takes 12, which "a" already holds,
                // and the shared 11 also ends up on two rows. Each lookup must then agree with
                // walk's first match.
                fill({ "d", "b", "a", "c" });
            } },
        { "sorted", [&] { list.Sort(0, true); } },
        { "sorted down", [&] { list.Sort(0, false); } },
        { "row deleted", [&] { list.DeleteRow(1); } },
        { "row added", [&] { list.SetRowValue(list.AddRow(QStringLiteral("e")), 12); } },
        { "value changed", [&] { list.SetRowValue(0, 99); } },
        { "value shared", [&] { list.SetRowValue(2, 11); } },
        { "filled again",
            [&] {
                fill({ "x", "y" });
            } },
        { "emptied", [&] { list.DeleteAllRows(); } },
    };
    // Value 9 and value 14 are never given to any row, so both must stay at -1 throughout.
    for (const auto& change : changes) {
        // Looked up before too, so that a stale lookup would show.
        for (qint32 value = 9; value < 15; ++value)
            list.FindRowByValue(value);
        change.apply();
        // Value 99 exists only from "value changed" until the next fill.
        for (const qint32 value : { 9, 10, 11, 12, 13, 14, 99 })
            EXPECT_EQ(list.FindRowByValue(value), walk(value)) << change.change << " " << value;
    }
}

} // namespace

namespace {

// A row keeps its cells itself: the view still hears of every change that
// shows, and reads what was set through the model as it paints.
TEST(CheckListView, ChangesOfARowReachTheView)
{
    CheckListView list;
    list.InsertColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 100);
    list.InsertColumn(1, QStringLiteral("Result"), Qt::AlignRight, 100);
    // One row with texts "a.zip" and "", value 7, checked, and a sort key of 5 on column 1.
    list.ReplaceRows({ { { "a.zip", "" }, 7, {}, true, { { 1, 5 } } } });
    int changes = 0;
    // Every dataChanged signal is counted, whichever cells it covers.
    QObject::connect(list.model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    // The indexes are kept for all steps. The row count never changes, so they keep pointing at
    // the same cells.
    const QModelIndex name = list.model()->index(0, 0);
    const QModelIndex result = list.model()->index(0, 1);

    const struct
    {
        const char* change;
        std::function<void()> apply;
        int notices; // dataChanged signals
        QVariant text; // of the Result cell afterwards
        QVariant check; // of the row afterwards
    } steps[] = {
        { "nothing yet", [] {}, 0, "", Qt::Checked },
        { "text set", [&] { list.SetCellText(0, 1, "Done"); }, 1, "Done", Qt::Checked },
        { "same text", [&] { list.SetCellText(0, 1, "Done"); }, 0, "Done", Qt::Checked },
        { "text through the model", [&] { list.model()->setData(result, "Failed"); }, 1, "Failed",
            Qt::Checked },
        { "user unchecks", [&] { list.model()->setData(name, Qt::Unchecked, Qt::CheckStateRole); }, 1,
            "Failed", Qt::Unchecked },
        { "locked",
            [&] {
                list.SetUserCheckChangesLocked(true);
                list.model()->setData(name, Qt::Checked, Qt::CheckStateRole);
            },
            0, "Failed", Qt::Unchecked },
        { "program checks", [&] { list.SetRowChecked(0, true); }, 1, "Failed", Qt::Checked },
        { "box taken away", [&] { list.SetRowCheckable(0, false); }, 3, "Failed", QVariant() },
        { "cannot be checked", [&] { list.SetRowChecked(0, true); }, 0, "Failed", QVariant() },
    };
    for (const auto& step : steps) {
        // The counter restarts for each step, so each step's notices are counted on their own.
        changes = 0;
        step.apply();
        EXPECT_EQ(changes, step.notices) << step.change;
        EXPECT_EQ(result.data(), step.text) << step.change;
        EXPECT_EQ(name.data(Qt::CheckStateRole), step.check) << step.change;
    }
    // No step touched the name, the value or the alignments. Each cell reports its column's
    // alignment with vertical centring added.
    EXPECT_EQ(name.data().toString(), "a.zip");
    EXPECT_EQ(list.GetRowValue(0), 7);
    EXPECT_FALSE(list.IsRowChecked(0));
    EXPECT_EQ(name.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(result.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace
