// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"
#include "catalogue/cxselitem.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <sys/time.h>

namespace {

// ClassifyArchive goes by the last extension only and ignores its case. "A.ZIP" and "b.Rar" are
// recognised. One-letter extensions, a zip or rar extension followed by another one, and ".zip" on
// a folder in the middle of the path all give kArchiveOther.
TEST(ClassifyArchiveTest, UsesTheExactExtension)
{
    const struct
    {
        const char* path;
        int type;
    } cases[] = {
        { "/p/a.zip", kArchiveZip },
        { "/p/A.ZIP", kArchiveZip },
        { "/p/b.Rar", kArchiveRar },
        { "/p/x.r", kArchiveOther },
        { "/p/x.z", kArchiveOther },
        { "/p/x.zip.txt", kArchiveOther },
        { "/p/x.rar.bak", kArchiveOther },
        { "/p/noext", kArchiveOther },
        { "/p/dir.zip/file", kArchiveOther },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyArchive(c.path), c.type) << c.path;
}

TEST(CXArchiveFileTest, AResetRecordIsEmpty)
{
    // A default-constructed record has an empty path, zero photos, size and created time,
    // kArchiveOther as its type, and no results or merge folders.
    const CXArchiveFile record;
    EXPECT_TRUE(record.GetPath().isEmpty());
    EXPECT_EQ(record.GetPhotos(), 0);
    EXPECT_EQ(record.GetArchiveType(), kArchiveOther);
    EXPECT_EQ(record.GetFileSize(), 0u);
    EXPECT_EQ(record.GetCreated(), 0);
    EXPECT_TRUE(record.GetResults().isEmpty());
    EXPECT_TRUE(record.GetMergeFolders().isEmpty());
}

TEST(CXArchiveFileTest, ReadsTheFileFactsWithTheFullSize)
{
    QTemporaryDir temp;
    const QString path = temp.path() + "/Holiday Photos.Zip";
    // 5 << 30 is 5368709120 bytes, which is above the 32-bit range, so a size kept in 32 bits
    // anywhere along the way would fail the comparison below.
    const qint64 fiveGiB = qint64(5) << 30;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(fiveGiB));
    }
    // utimes takes the access time first and the modification time second. The record's modified
    // time must therefore come out as 1500000000, not 1600000000.
    const struct timeval times[2] = { { 1600000000, 0 }, { 1500000000, 0 } };
    ASSERT_EQ(utimes(QFile::encodeName(path).constData(), times), 0);

    const CXArchiveFile record(path);
    EXPECT_EQ(record.GetPath(), path);
    // The folder keeps its trailing slash, so folder plus file name rebuilds the path.
    EXPECT_EQ(record.GetFolder(), temp.path() + "/");
    EXPECT_EQ(record.GetFileName(), "Holiday Photos.Zip");
    EXPECT_EQ(record.GetFileSize(), quint64(fiveGiB));
    EXPECT_EQ(record.GetModified(), 1500000000);
    // A record made from a path starts with a photo count of -1. This is unlike the default
    // record's 0.
    EXPECT_EQ(record.GetPhotos(), -1);
    EXPECT_EQ(record.GetArchiveType(), kArchiveZip);

    // CountArchive adds to the type counters and the total size without adding a record. The total
    // is 5368709120 + 1, which checks that the sum does not wrap at 32 bits.
    CXArchiveList list;
    list.CountArchive(record.GetArchiveType(), record.GetFileSize());
    list.CountArchive(kArchiveRar, 1);
    EXPECT_EQ(list.GetTotalSize(), quint64(fiveGiB) + 1);
    EXPECT_EQ(list.GetZipCount(), 1);
    EXPECT_EQ(list.GetRarCount(), 1);
}

TEST(CXArchiveFileTest, AMissingFileStillMakesARecord)
{
    // A path that cannot be read still gives a record. Times and size stay 0, while the type and
    // folder come from the path text alone.
    const CXArchiveFile record("/nonexistent/folder/gone.rar");
    EXPECT_EQ(record.GetCreated(), 0);
    EXPECT_EQ(record.GetModified(), 0);
    EXPECT_EQ(record.GetFileSize(), 0u);
    EXPECT_EQ(record.GetPhotos(), -1);
    EXPECT_EQ(record.GetArchiveType(), kArchiveRar);
    EXPECT_EQ(record.GetFolder(), "/nonexistent/folder/");
}

TEST(CXArchiveListTest, KeepsCaseInsensitiveOrderAndCaseDistinctRecords)
{
    CXArchiveList list;
    for (const char* path : { "/t/b.zip", "/t/a9.zip", "/t/a.zip", "/t/C.rar", "/t/a10.zip", "/t/A.zip" })
        list.Add(CXArchiveFile(path));
    QStringList paths;
    for (int i = 0; i < list.Count(); ++i)
        paths << list.At(i)->GetPath();
    // Plain order, not logical: a10 comes before a9.
    EXPECT_EQ(
        paths, (QStringList { "/t/A.zip", "/t/a.zip", "/t/a10.zip", "/t/a9.zip", "/t/b.zip", "/t/C.rar" }));
    // Find matches the exact path. "/t/b.zip" is in the list, but "/t/B.zip" is not found.
    EXPECT_EQ(list.Find("/t/a.zip"), 1);
    EXPECT_EQ(list.Find("/t/B.zip"), -1);
}

TEST(CXArchiveListTest, AddingAPathAgainReturnsTheExistingRecord)
{
    CXArchiveList list;
    list.Add(CXArchiveFile("/t/a.zip"));
    CXArchiveFile record("/t/b.zip");
    record.SetPhotos(7);
    // Add returns the record's index. Adding the same path again returns that same index and
    // leaves the first record alone, so the photo count stays 7, not 9.
    EXPECT_EQ(list.Add(record), 1);
    record.SetPhotos(9);
    EXPECT_EQ(list.Add(record), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(1)->GetPhotos(), 7);
}

// Filing a scan's records in one batch must give the order and the records
// that adding them one by one gives, whatever order they come in.
TEST(CXArchiveListTest, FilingManyRecordsAtOnceMatchesAddingThemOneByOne)
{
    std::vector<CXArchiveFile> records;
    // There are 3000 records over 2000 distinct paths. Records i and i+2000 share a path, while
    // i+1000 uses "A". For example, 7 and 2007 both give "/t/2/a7.zip", and 1007 gives
    // "/t/2/A7.zip".
    for (int i = 0; i < 3000; ++i) {
        // Runs of digits, case twins (the second thousand) and repeated paths
        // (the first and third); the photo count tells the copies apart.
        const QString name = QStringLiteral("/t/%1/%2%3.zip")
                                 .arg(i % 5)
                                 .arg(i / 1000 == 1 ? QStringLiteral("A") : QStringLiteral("a"))
                                 .arg(i % 1000);
        CXArchiveFile record(name);
        record.SetPhotos(i);
        records.push_back(record);
    }
    // A fixed seed makes the shuffled order the same on every run, so a failure can be repeated.
    std::mt19937 shuffle(20);
    std::shuffle(records.begin(), records.end(), shuffle);

    // Some are filed before the batch comes; a path filed already keeps its record.
    CXArchiveList batch;
    CXArchiveList expected;
    std::vector<CXArchiveFile> rest;
    for (size_t i = 0; i < records.size(); ++i) {
        // Every 97th position (0, 97, … 2910, which is 31 records) is filed before the batch. If a
        // later copy of one of these paths is in the batch, the earlier record must win in both
        // lists.
        if (i % 97 == 0) {
            batch.Add(records[i]);
            expected.Add(records[i]);
        } else {
            rest.push_back(records[i]);
        }
    }
    for (const CXArchiveFile& record : rest)
        expected.Add(record);
    // AddAll must reproduce adding the same records one by one in the same order, including which
    // copy of a repeated path is kept.
    batch.AddAll(rest);

    ASSERT_EQ(batch.Count(), expected.Count());
    ASSERT_EQ(batch.Count(), 2000);
    for (int i = 0; i < batch.Count(); ++i) {
        EXPECT_EQ(batch.At(i)->GetPath(), expected.At(i)->GetPath()) << i;
        // The photo count tells which copy of a shared path was kept, since the paths alone are
        // equal.
        EXPECT_EQ(batch.At(i)->GetPhotos(), expected.At(i)->GetPhotos()) << i;
        if (i > 0) {
            // Each neighbour compares strictly less, so the batch is both sorted and free of
            // repeated paths.
            EXPECT_LT(CompareCataloguePaths(batch.At(i - 1)->GetPath(), batch.At(i)->GetPath()), 0);
        }
    }
}

TEST(CXArchiveListTest, AnIndexOutOfRangeGivesNoRecord)
{
    CXArchiveList list;
    // At gives nullptr on an empty list, for a negative index, and for an index equal to Count.
    EXPECT_EQ(list.At(0), nullptr);
    list.Add(CXArchiveFile("/t/a.zip"));
    EXPECT_NE(list.At(0), nullptr);
    EXPECT_EQ(list.At(1), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
}

TEST(CXArchiveListTest, CountsRecordsNotRemovedAndClearsResults)
{
    CXArchiveList list;
    EXPECT_EQ(list.CountNotRemoved(), 0);
    for (const char* path : { "/t/a.zip", "/t/b.zip", "/t/c.rar" })
        list.Add(CXArchiveFile(path));
    list.At(0)->AppendResult(CXArchiveItem("p.jpg", "/t/p.jpg", 10, 20));
    list.At(2)->AppendResult(CXArchiveItem("q.jpg", "/t/c/q.jpg", 10, 20));
    // Only the removed flag counts. Records that hold results but are not removed stay in the
    // count, so 3 records minus 1 removed gives 2.
    list.At(1)->SetRemoved(1);
    EXPECT_EQ(list.CountNotRemoved(), 2);

    // ClearResults empties each record's results but keeps the records. Only Clear drops them.
    list.ClearResults();
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_TRUE(list.At(i)->GetResults().isEmpty());
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(CXArchiveListTest, InvalidAndSkippedListsHoldEachPathOnceInLogicalOrder)
{
    CXArchiveList list;
    // The invalid list sorts logically, unlike the main list: a9 comes before a10, and A9 before
    // a9. AddInvalid returns false for a path it already holds.
    EXPECT_TRUE(list.AddInvalid("/t/a10.zip"));
    EXPECT_TRUE(list.AddInvalid("/t/a9.zip"));
    EXPECT_FALSE(list.AddInvalid("/t/a9.zip"));
    EXPECT_TRUE(list.AddInvalid("/t/A9.zip"));
    EXPECT_EQ(list.GetInvalidArchives(), (QStringList { "/t/A9.zip", "/t/a9.zip", "/t/a10.zip" }));
    EXPECT_TRUE(list.AddSkipped("/t/x.rar"));
    EXPECT_FALSE(list.AddSkipped("/t/x.rar"));
    EXPECT_EQ(list.GetSkippedArchives().size(), 1);

    list.Add(CXArchiveFile("/t/a.zip"));
    list.CountArchive(kArchiveZip, 5);
    // Reset empties the records, the counters, the total size, and the invalid and skipped lists
    // all at once.
    list.Reset();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetTotalSize(), 0u);
    EXPECT_EQ(list.GetZipCount(), 0);
    EXPECT_TRUE(list.GetInvalidArchives().isEmpty());
    EXPECT_TRUE(list.GetSkippedArchives().isEmpty());
}

TEST(CXArchiveItemTest, StartsAsNotSavedButValid)
{
    // The fourth constructor argument becomes size, and the 6 GiB value checks it is kept in 64
    // bits. The flags start as not saved, valid and size-matching, with no error code.
    const CXArchiveItem item("p.jpg", "/t/p.jpg", qint64(5) << 30, qint64(6) << 30);
    EXPECT_EQ(item.saved, 0);
    EXPECT_EQ(item.validImage, 1);
    EXPECT_EQ(item.sizeMatches, 1);
    EXPECT_EQ(item.hasErrorCode, 0);
    EXPECT_EQ(item.size, qint64(6) << 30);
}

TEST(CXSelItemTest, SelectionStaysSortedByIndex)
{
    CXSelection selection;
    for (const int index : { 5, 1, 9, 3 })
        EXPECT_TRUE(InsertSelItem(selection, { index, 100 + index }));
    EXPECT_FALSE(InsertSelItem(selection, { 5, 0 }));
    ASSERT_EQ(selection.size(), 4u);
    EXPECT_EQ(selection[0].index, 1);
    EXPECT_EQ(selection[3].index, 9);
    // FindSelItem gives the position in the sorted selection, not the index. Index 5 sits at
    // position 2, after 1 and 3. A missing index or an empty selection gives -1.
    EXPECT_EQ(FindSelItem(selection, 5), 2);
    EXPECT_EQ(selection[2].row, 105);
    EXPECT_EQ(FindSelItem(selection, 4), -1);
    EXPECT_EQ(FindSelItem(CXSelection(), 1), -1);
}

} // namespace
