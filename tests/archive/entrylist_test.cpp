// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entrylist.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

ListedEntry Item(const QString& name, qint64 index = 0)
{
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
        list.InsertSorted(Item(QString::fromLatin1(name)));
    EXPECT_EQ(
        Names(list), QStringList({ "a.jpg", "A/z.jpg", "b/x.jpg", "img1.jpg", "IMG2.jpg", "img10.jpg" }));
}

// Every entry is a photo of its own: an equal name follows the earlier ones.
TEST(EntryList, KeepsEqualNamesInArchiveOrderAndCaseVariants)
{
    EntryList list;
    list.InsertSorted(Item("Set/IMG_0001.JPG", 0));
    list.InsertSorted(Item("set/img_0001.jpg", 1));
    list.InsertSorted(Item("Set/IMG_0001.JPG", 5));
    list.InsertSorted(Item("Set/IMG_0001.JPG", 7));
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(list.ContainsName("Set/IMG_0001.JPG"));
    EXPECT_TRUE(list.ContainsName("set/img_0001.jpg"));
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
    for (int i = 200; i > 0; --i)
        list.InsertSorted(Item(QStringLiteral("p%1.jpg").arg(i)));
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(list.ContainsName(QStringLiteral("p%1.jpg").arg(i))) << i;
    EXPECT_FALSE(list.ContainsName("p0.jpg"));
    EXPECT_FALSE(list.ContainsName("p201.jpg"));
    EXPECT_EQ(list.at(0).name, QStringLiteral("p1.jpg"));
    EXPECT_EQ(list.at(199).name, QStringLiteral("p200.jpg"));
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_FALSE(list.ContainsName("p1.jpg"));
}

} // namespace
