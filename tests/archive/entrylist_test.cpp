// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entrylist.h"
#include "util/logicalorder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace {

ListedEntry Item(const QString& name, qint64 index = 0)
{
    // The index defaults to 0; only the tests that check order by index set it.
    ListedEntry item;
    item.name = name;
    item.index = index;
    return item;
}

QStringList Names(const EntryList& list)
{
    QStringList names;
    for (qsizetype i = 0; i < list.size(); ++i)
        names << list.at(i).name;
    return names;
}

TEST(EntryList, KeepsLogicalOrderWhateverTheInsertionOrder)
{
    EntryList list;
    for (const char* name : { "img10.jpg", "b/x.jpg", "IMG2.jpg", "a.jpg", "img1.jpg", "A/z.jpg" })
        list.Append(Item(QString::fromLatin1(name)));
    list.SortByName();
    EXPECT_EQ(
        Names(list), QStringList({ "a.jpg", "A/z.jpg", "b/x.jpg", "img1.jpg", "IMG2.jpg", "img10.jpg" }));
}

// Every entry is a photo of its own: an equal name follows the earlier ones.
TEST(EntryList, KeepsEqualNamesInArchiveOrderAndCaseVariants)
{
    EntryList list;
    list.Append(Item("Set/IMG_0001.JPG", 0));
    list.Append(Item("set/img_0001.jpg", 1));
    // The same name three times, with indexes 0, 5 and 7: equal entries are kept, not merged.
    list.Append(Item("Set/IMG_0001.JPG", 5));
    list.Append(Item("Set/IMG_0001.JPG", 7));
    list.SortByName();
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(list.ContainsName("Set/IMG_0001.JPG"));
    EXPECT_TRUE(list.ContainsName("set/img_0001.jpg"));
    // ContainsName matches exact names: a third case variant is not found, even though the sort
    // sets case variants side by side.
    EXPECT_FALSE(list.ContainsName("SET/img_0001.jpg"));
    QList<qint64> indexes;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).name == QLatin1String("Set/IMG_0001.JPG"))
            indexes << list.at(i).index;
    }
    EXPECT_EQ(indexes, QList<qint64>({ 0, 5, 7 }));
}

TEST(EntryList, ContainsNameOnEveryPositionOfALongList)
{
    EntryList list;
    // Appended from p200 down to p1, so the sort must reverse the list and order by number, p2
    // before p10.
    for (int i = 200; i > 0; --i)
        list.Append(Item(QStringLiteral("p%1.jpg").arg(i)));
    list.SortByName();
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(list.ContainsName(QStringLiteral("p%1.jpg").arg(i))) << i;
    EXPECT_FALSE(list.ContainsName("p0.jpg"));
    EXPECT_FALSE(list.ContainsName("p201.jpg"));
    EXPECT_EQ(list.at(0).name, QStringLiteral("p1.jpg"));
    EXPECT_EQ(list.at(199).name, QStringLiteral("p200.jpg"));
    // After clear the list is empty and no earlier name is found any more.
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_FALSE(list.ContainsName("p1.jpg"));
}

// Sorting once gives the order that filing each entry at its place as it
// came gave: logical order, equal names in the order they came.
TEST(EntryList, SortingOnceGivesTheOrderOfFilingOneByOne)
{
    const QStringList names = { "IMG_1.jpg", "img_1.jpg", "IMG_10.jpg", "IMG_2.jpg", "a/IMG_1.jpg",
        "A/img_1.jpg", "IMG_1.jpg", "IMG_01.jpg", "IMG_001.jpg", "b c.jpg", "b  c.jpg", "b-c.jpg",
        "IMG_1.JPG", "x/y/z.jpg", "x/y.jpg", "x.jpg", "IMG_1.jpg" };
    // A fixed seed gives the same 50 rounds on every run, so a failure can be replayed.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        QList<ListedEntry> entries;
        // Seventeen names times three is 51 entries a round, with indexes 0 to 50, so equal names
        // can be told apart by index.
        for (qsizetype i = 0; i < names.size() * 3; ++i)
            entries.append(Item(names[qsizetype(random() % quint32(names.size()))], i));
        // Filing one by one: after the last entry that does not sort after it.
        QList<ListedEntry> filed;
        EntryList sorted;
        for (const ListedEntry& entry : entries) {
            qsizetype at = filed.size();
            // Stepping back only while the previous name sorts strictly after puts an equal name
            // behind the earlier ones; this is the reference SortByName must match.
            while (at > 0 && CompareLogical(filed[at - 1].name, entry.name) > 0)
                --at;
            filed.insert(at, entry);
            sorted.Append(entry);
        }
        sorted.SortByName();
        ASSERT_EQ(sorted.size(), filed.size());
        for (qsizetype i = 0; i < filed.size(); ++i) {
            EXPECT_EQ(sorted.at(i).name, filed[i].name) << round << " " << i;
            // Comparing indexes as well as names checks that equal names keep the order they were
            // appended in.
            EXPECT_EQ(sorted.at(i).index, filed[i].index) << round << " " << i;
        }
    }
}

} // namespace
