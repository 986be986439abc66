// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/rar4writer.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The last status text expected both when every photo matches one already on disk and when the
// archive holds no photo at all.
const QString kSkipped = QStringLiteral("Skipped, Archive Photos Match Existing Photos (Name, Size & Date)");

using Extraction = ExtractTest;

// Whole seconds, so sub-second differences between the entry time and the file time do not matter.
qint64 ModifiedOf(const QString& path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

// Comparing inodes tells whether a later run left a file in place (same inode) or replaced it with
// a new file.
ino_t InodeOf(const QString& path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

TEST_P(Extraction, WritesPhotosWithTheirTimesAndCounts)
{
    const QByteArray a = MakePhotoData("jpeg");
    const QByteArray b = MakePhotoData("png");
    const qint64 other = LocalTime(2019, 7, 1, 9, 30, 0);
    const QString path
        = WriteArchive("holiday", { { "a.jpg", a }, { "Set/b.png", b, other }, { "read me.doc", "x" } });
    CXArchiveFile record = Record(path);

    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(ReadFile(PathIn("a.jpg")), a);
    EXPECT_EQ(ReadFile(PathIn("Set/b.png")), b);
    // FilesBelow sorts case-sensitively, so "Set/b.png" comes before "a.jpg" ('S' is 0x53, 'a' is
    // 0x61).
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "Set/b.png", "a.jpg" }));
    EXPECT_EQ(ModifiedOf(PathIn("a.jpg")), DefaultEntryTime());
    EXPECT_EQ(ModifiedOf(PathIn("Set/b.png")), other);
    // The umask can only be read by setting it, so it is restored at once. With umask 022, a
    // written photo is expected to have mode 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(PathIn("a.jpg")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(record.GetPhotosExtracted(), 2);
    // Only the two photos count toward the bytes; the .doc is not written.
    EXPECT_EQ(record.GetBytesExtracted(), quint64(a.size() + b.size()));
    EXPECT_EQ(record.GetDuplicatesSkipped(), 0);
    EXPECT_EQ(record.GetErrorCount(), 0);
    EXPECT_TRUE(record.GetResults().isEmpty());
    // Listing, then each photo's name before and after it is written.
    const QList<QPair<int, QString>> texts = {
        { kStatusSecondText, "Retrieving Archive Items" },
        { kStatusSecondText, "" },
        { kStatusSecondText, "a.jpg" },
        { kStatusSecondText, "a.jpg" },
        { kStatusSecondText, "b.png" },
        { kStatusSecondText, "b.png" },
    };
    EXPECT_EQ(m_observer.texts, texts);
    EXPECT_EQ(m_observer.states, QList<int>({ kStateProcessing, kStateExtracting }));
}

TEST_P(Extraction, LeavesIdenticalPhotosAlone)
{
    const QString path = WriteArchive("set", { { "a.jpg", MakePhotoData("jpeg") }, { "b.jpg", "bb" } });
    CXArchiveFile first = Record(path);
    ASSERT_TRUE(Extract(first));
    const ino_t inode = InodeOf(PathIn("a.jpg"));
    // Clearing the texts makes last() below refer to the second run only.
    m_observer.texts.clear();

    CXArchiveFile again = Record(path);
    EXPECT_TRUE(Extract(again));
    // Both files match the first run's files by name, size and date, so the second run skips both.
    EXPECT_EQ(again.GetDuplicatesSkipped(), 2);
    EXPECT_EQ(again.GetPhotosExtracted(), 0);
    EXPECT_EQ(InodeOf(PathIn("a.jpg")), inode);
    EXPECT_EQ(m_observer.texts.last().second, kSkipped);
}

TEST_P(Extraction, OverwritesIdenticalPhotosWhenAsked)
{
    const QString path = WriteArchive("set", { { "a.jpg", "aa" }, { "b.jpg", "bb" } });
    CXArchiveFile first = Record(path);
    ASSERT_TRUE(Extract(first));
    const ino_t inode = InodeOf(PathIn("a.jpg"));

    m_settings->SetOverwritePhotos(true);
    CXArchiveFile again = Record(path);
    EXPECT_TRUE(Extract(again));
    EXPECT_EQ(again.GetDuplicatesSkipped(), 0);
    EXPECT_EQ(again.GetPhotosExtracted(), 2);
    // A new inode with the same content shows the file was replaced by a freshly written one, not
    // left in place.
    EXPECT_NE(InodeOf(PathIn("a.jpg")), inode);
    EXPECT_EQ(ReadFile(PathIn("a.jpg")), "aa");
}

TEST_P(Extraction, NamesTheNewFolderAfterTheArchive)
{
    // rename is the auto-rename setting, action the letter case, settingMode the extract-to
    // setting and verdict the record's own extract-to. The rows show setting mode 0 deferring to
    // the verdict (2 makes a folder, 1 does not), mode 1 extracting in place and mode 2 making a
    // folder.
    const struct
    {
        bool rename;
        int action;
        int settingMode;
        int verdict;
        const char* expected;
    } cases[] = {
        { true, 0, 0, 2, "HOLIDAY/a.jpg" },
        { false, 0, 0, 2, "holiday/a.jpg" },
        { true, 1, 2, 1, "holiday/a.jpg" }, // the setting wins over the verdict
        { true, 0, 1, 2, "a.jpg" },
        { true, 0, 0, 1, "a.jpg" },
    };
    const QString path = WriteArchive("holiday", { { "a.jpg", "aa" } });
    for (const auto& c : cases) {
        m_settings->SetAutoRenameContainer(c.rename);
        m_settings->SetContainerRenameAction(LetterCase(c.action));
        m_settings->SetExtractTo(ExtractTarget(c.settingMode));
        CXArchiveFile record = Record(path, c.verdict);
        EXPECT_TRUE(Extract(record));
        EXPECT_EQ(FilesBelow(Folder()), QStringList({ c.expected })) << c.expected;
        // Each case cleans up both spellings, since either may have been made, so the next case
        // sees only its own output.
        QDir(PathIn("HOLIDAY")).removeRecursively();
        QDir(PathIn("holiday")).removeRecursively();
        QFile::remove(PathIn("a.jpg"));
    }
}

TEST_P(Extraction, MergedFoldersKeepOnlyTheFileNames)
{
    const QString path = WriteArchive("trip",
        {
            { "A/1.jpg", "one" }, { "A/B/2.jpg", "two" },
            { "C/1.jpg", "one" }, // meets A/1.jpg as an identical file
            { "D/2.jpg", "other two" }, // meets A/B/2.jpg with another size: goes beside it
        });
    // Extract into a new folder with auto-merge on, so the archive's inner folders are flattened
    // into "trip".
    CXArchiveFile record = Record(path, 2, 1);
    EXPECT_TRUE(Extract(record));
    // ZIP goes by name order, RAR by archive order: D/2.jpg comes last in both.
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "trip/1.jpg", "trip/2 (2).jpg", "trip/2.jpg" }));
    EXPECT_EQ(ReadFile(PathIn("trip/2.jpg")), "two");
    EXPECT_EQ(ReadFile(PathIn("trip/2 (2).jpg")), "other two");
    // C/1.jpg is skipped as identical to A/1.jpg. The three written are 1.jpg, 2.jpg and 2
    // (2).jpg.
    EXPECT_EQ(record.GetDuplicatesSkipped(), 1);
    EXPECT_EQ(record.GetPhotosExtracted(), 3);
}

TEST_P(Extraction, ValidatesAtTheChosenLevel)
{
    // At levels 0 and 1 the cut JPEG passes because it exists and its size matches. From level 2
    // on, it is recorded as not a valid image.
    const QByteArray truncated = Truncated(MakePhotoData("jpeg", 320, 240), 0.6);
    const struct
    {
        int level;
        bool result;
        int validImage;
    } cases[] = { { 0, true, 1 }, { 1, true, 1 }, { 2, false, 0 },
        // A level the settings do not know checks as much as the last one.
        { 7, false, 0 }, { -1, false, 0 } };
    const QString path = WriteArchive("set", { { "cut.jpg", truncated }, { "notes.txt", "not an image" } });
    for (const auto& c : cases) {
        m_settings->SetValidationLevel(Validation(c.level));
        QFile::remove(PathIn("cut.jpg"));
        QFile::remove(PathIn("notes.txt"));
        CXArchiveFile record = Record(path);
        EXPECT_EQ(Extract(record), c.result) << c.level;
        // A failed check does not undo the write: both files still count as extracted, and the
        // item shows saved and sizeMatches set.
        EXPECT_EQ(record.GetPhotosExtracted(), 2) << c.level;
        if (c.result) {
            EXPECT_TRUE(record.GetResults().isEmpty()) << c.level;
            continue;
        }
        // The text file of OtherTypes is checked for existence and size only.
        ASSERT_EQ(record.GetResults().size(), 1);
        const CXArchiveItem& item = record.GetResults().first();
        EXPECT_EQ(item.fileName, "cut.jpg");
        EXPECT_EQ(item.targetPath, PathIn("cut.jpg"));
        EXPECT_EQ(item.size, truncated.size());
        EXPECT_EQ(item.saved, 1);
        EXPECT_EQ(item.sizeMatches, 1);
        EXPECT_EQ(item.validImage, 0);
        EXPECT_EQ(item.hasErrorCode, 0);
        EXPECT_EQ(record.GetErrorCount(), 1);
    }
}

TEST_P(Extraction, Level3KeepsRecordsInPhotoOrder)
{
    // At this level each photo must load as an image, so every second photo fails.
    m_settings->SetValidationLevel(Validation::LoadsAsImage);
    const QByteArray good = MakePhotoData("jpeg");
    const QByteArray bad = Truncated(MakePhotoData("jpeg", 320, 240), 0.5);
    QList<TestEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.append({ QStringLiteral("p%1.jpg").arg(i), i % 2 ? bad : good });
    CXArchiveFile record = Record(WriteArchive("set", entries));
    EXPECT_FALSE(Extract(record));
    QStringList failed;
    for (const CXArchiveItem& item : record.GetResults())
        failed.append(item.fileName);
    // Results come back in the archive's photo order, so the failures must appear in this order.
    EXPECT_EQ(failed, QStringList({ "p1.jpg", "p3.jpg", "p5.jpg" }));
    EXPECT_EQ(record.GetPhotosExtracted(), 6);
}

TEST_P(Extraction, AnArchiveThatCannotBeOpenedFails)
{
    const QString path = PathIn(Format() == ArchiveFormat::Zip ? "broken.zip" : "broken.rar");
    ASSERT_TRUE(WriteBytesToFile(path, "this is not an archive at all"));
    CXArchiveFile record = Record(path);
    // The count is preset to 7 so the check below shows that a failed open resets it to 0.
    record.SetPhotosExtracted(7);
    EXPECT_FALSE(Extract(record));
    EXPECT_EQ(record.GetPhotosExtracted(), 0);
    // The two formats report an unreadable archive differently: ZIP by a notice message, RAR by a
    // refusal in the record.
    if (Format() == ArchiveFormat::Zip) {
        EXPECT_EQ(m_notices.messages, QStringList({ "Error: Damaged or not a zip file." }));
        EXPECT_TRUE(record.GetResults().isEmpty());
    } else {
        // RAR shows no box: the record says why.
        EXPECT_TRUE(m_notices.messages.isEmpty());
        ASSERT_EQ(record.GetResults().size(), 1);
        EXPECT_EQ(record.GetResults().first().refusal, kArchiveUnreadable);
    }
}

TEST_P(Extraction, AnArchiveWithoutPhotosSucceedsAsSkipped)
{
    CXArchiveFile record = Record(WriteArchive("docs", { { "letter.doc", "text" } }));
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(record.GetDuplicatesSkipped(), 0);
    // Nothing is written, yet the run succeeds and ends with the same skipped text as an
    // all-duplicate archive.
    EXPECT_TRUE(FilesBelow(Folder()).isEmpty());
    EXPECT_EQ(m_observer.texts.last().second, kSkipped);
}

TEST_P(Extraction, StopsBetweenPhotos)
{
    CXArchiveFile record
        = Record(WriteArchive("set", { { "a.jpg", "aa" }, { "b.jpg", "bb" }, { "c.jpg", "cc" } }));
    // The stop comes while a.jpg is being written: it is finished, b.jpg is not begun.
    m_observer.onSecondText = [this](const QString& text) {
        if (text == "a.jpg")
            m_running = 0;
    };
    // A stopped archive was not extracted whole.
    EXPECT_FALSE(Extract(record));
    EXPECT_TRUE(record.GetStopped());
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "a.jpg" }));
    EXPECT_EQ(record.GetPhotosExtracted(), 1);
    // After the stop, the second status line is cleared to an empty string.
    EXPECT_EQ(m_observer.texts.last(), qMakePair(kStatusSecondText, QString()));
}

TEST_P(Extraction, DoesNothingWhenStoppedBeforeItBegins)
{
    CXArchiveFile record = Record(WriteArchive("set", { { "a.jpg", "aa" } }));
    // Clearing the running flag before the call makes the extraction stop before touching the
    // archive.
    m_running = 0;
    EXPECT_FALSE(Extract(record));
    EXPECT_TRUE(record.GetStopped());
    EXPECT_TRUE(FilesBelow(Folder()).isEmpty());
    // The only status change is one cleared main text: no listing, no names.
    EXPECT_EQ(m_observer.texts, (QList<QPair<int, QString>>({ { kStatusMainText, "" } })));
}

TEST_P(Extraction, DryRunTellsWhereEachPhotoGoesAndWritesNothing)
{
    CXArchiveFile record = Record(WriteArchive("trip", { { "A/1.jpg", "one" }, { "2.jpg", "two" } }), 2);
    QStringList planned;
    // In a dry run, each photo's planned destination and action go to the callback, and nothing is
    // written to disk.
    m_context.dryRun = true;
    m_context.planned = [&](const PlannedPhoto& photo) {
        planned.append(photo.entryName + " -> " + photo.destination + " " + PlannedActionName(photo.action));
    };
    EXPECT_TRUE(Extract(record));
    // Sorting makes the comparison independent of ZIP's name order and RAR's archive order.
    planned.sort();
    EXPECT_EQ(planned,
        QStringList({ "2.jpg -> " + PathIn("trip/2.jpg") + " new",
            "A/1.jpg -> " + PathIn("trip/A/1.jpg") + " new" }));
    EXPECT_TRUE(FilesBelow(Folder()).isEmpty());
    // Not even the new "trip" folder is created.
    EXPECT_FALSE(QFileInfo::exists(PathIn("trip")));
}

// Each TEST_P runs once per format, and FormatName gives the runs the suffixes Zip and Rar.
INSTANTIATE_TEST_SUITE_P(
    Formats, Extraction, ::testing::Values(ArchiveFormat::Zip, ArchiveFormat::Rar), FormatName);

} // namespace
