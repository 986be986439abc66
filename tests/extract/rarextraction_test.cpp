// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include "archive/rarhandle.h"
#include "fixtures/rar4writer.h"

namespace {

// RAR photos are listed and extracted in one walk over the headers.
class RarExtraction : public ExtractTest
{
protected:
    static Rar4Entry Entry(const QString& name, const QByteArray& data)
    {
        Rar4Entry entry;
        entry.name = name;
        entry.data = data;
        return entry;
    }
};

TEST_P(RarExtraction, OpensTheArchiveOnce)
{
    Rar4Archive archive;
    archive.entries
        = { Entry("b.jpg", "bb"), Entry("notes.doc", "dd"), Entry("Set/a.jpg", "aa"), Entry("c.jpg", "cc") };
    ASSERT_TRUE(WriteRar4(PathIn("set.rar"), archive));
    CXArchiveFile record = Record(PathIn("set.rar"));

    const int before = RarHandle::OpenCount();
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(RarHandle::OpenCount() - before, 1);
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "Set/a.jpg", "b.jpg", "c.jpg" }));
    EXPECT_EQ(record.GetPhotosExtracted(), 3);

    // Photos left out as duplicates are skipped in the same walk.
    CXArchiveFile again = Record(PathIn("set.rar"));
    EXPECT_TRUE(Extract(again));
    EXPECT_EQ(RarHandle::OpenCount() - before, 2);
    EXPECT_EQ(again.GetDuplicatesSkipped(), 3);
}

TEST_P(RarExtraction, ExtractsEveryVolumeOfASet)
{
    const char* names[] = { "set.part1.rar", "set.part2.rar", "set.part3.rar" };
    for (int i = 0; i < 3; ++i) {
        Rar4Archive volume;
        volume.volume = true;
        volume.firstVolume = i == 0;
        volume.moreVolumes = i < 2;
        volume.entries = { Entry(QStringLiteral("p%1.jpg").arg(i + 1), QByteArray(1000 + i, 'a' + i)) };
        ASSERT_TRUE(WriteRar4(PathIn(names[i]), volume));
    }
    CXArchiveFile record = Record(PathIn(names[0]));
    const int before = RarHandle::OpenCount();
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(RarHandle::OpenCount() - before, 1);
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "p1.jpg", "p2.jpg", "p3.jpg" }));
    EXPECT_EQ(ReadFile(PathIn("p3.jpg")), QByteArray(1002, 'c'));
}

TEST_P(RarExtraction, AWalkThatBreaksOffFails)
{
    Rar4Archive archive;
    archive.entries = { Entry("a.jpg", "aa"), Entry("b.jpg", QByteArray(500, 'b')) };
    QByteArray bytes = BuildRar4(archive);
    bytes.chop(300); // b.jpg's data runs past the end of the file
    ASSERT_TRUE(WriteBytes(PathIn("cut.rar"), bytes));
    CXArchiveFile record = Record(PathIn("cut.rar"));
    EXPECT_FALSE(Extract(record));
    EXPECT_EQ(ReadFile(PathIn("a.jpg")), "aa");
    EXPECT_FALSE(QFile::exists(PathIn("b.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Rar, RarExtraction, ::testing::Values(ArchiveFormat::Rar), FormatName);

} // namespace
