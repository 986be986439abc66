// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/unpackreport.h"

#include "catalogue/archiverow.h"
#include "catalogue/cxarchivelist.h"
#include "reports/reportformat.h"

#include "fixtures/filebytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Item names the result after the last path segment and fixes its sizes at 10 and 20. hasErrorCode
// is set only for a nonzero code, so a code of 0 gives a result judged only by its saved,
// sizeMatches and validImage flags.
CXArchiveItem Item(const QString& path, int code, int saved, int sizeMatches, int validImage)
{
    CXArchiveItem item(path.section('/', -1), path, 10, 20);
    item.errorCode = code;
    item.hasErrorCode = code != 0;
    item.saved = saved;
    item.sizeMatches = sizeMatches;
    item.validImage = validImage;
    return item;
}

// b.zip (with two failed photos) comes before a.zip in the run's order.
void FillCatalogue(CXArchiveList& catalogue, CXSelection& selection)
{
    CXArchiveFile a;
    CXArchiveFile b;
    a = CXArchiveFile("/home/ann/a.zip");
    b = CXArchiveFile("/home/ann/b é.zip");
    a.SetPhotos(12);
    a.SetPhotosExtracted(12);
    a.SetBytesExtracted(20000);
    a.SetDuplicatesSkipped(0);
    // Saved, size-matching and valid, yet written under another name: it belongs in the section
    // about photos written beside an existing file, not in the errors section.
    CXArchiveItem renamed = Item("/home/ann/5.jpg", 0, 1, 1, 1);
    renamed.writtenAs = "/home/ann/5 (2).jpg";
    a.AppendResult(renamed);
    // b claims 1001 photos but extracted 999. The header sums the extracted counts (999 + 12 =
    // 1,011) and the bytes (3506 + 20000 = 23506), which the expected text shows as 22.9 KB.
    b.SetPhotos(1001);
    b.SetPhotosExtracted(999);
    b.SetBytesExtracted(3506);
    b.SetDuplicatesSkipped(3);
    b.SetErrorCount(4);
    // Each of b's four results fails a different check: an error code, not saved, saved with a
    // size mismatch, and saved with a matching size but an invalid image. The expected text gives
    // one message per result, in the order they were appended.
    b.AppendResult(Item("/home/ann/b é/1.jpg", 201, 0, 0, 0));
    b.AppendResult(Item("/home/ann/b é/2.jpg", 0, 0, 0, 0));
    b.AppendResult(Item("/home/ann/b é/3.jpg", 0, 1, 0, 0));
    b.AppendResult(Item("/home/ann/b é/4.jpg", 0, 1, 1, 0));
    const int ia = catalogue.Add(a);
    const int ib = catalogue.Add(b);
    // Each selection pair is a catalogue index and a place in the run. b takes place 0, so it is
    // listed first under errors and under processed archives, even though it was added second.
    selection = { { ib, 0 }, { ia, 1 } };
}

const QString kDash(120, '-');

TEST(UnpackReport, WritesTheLayoutByteForByte)
{
    CXArchiveList catalogue;
    CXSelection selection;
    FillCatalogue(catalogue, selection);
    // CollectUnpackReport derives the counts and sections from the catalogue and selection. The
    // header fields set after it are fixed by hand so that the expected bytes can hold exact
    // times.
    UnpackReportData data = CollectUnpackReport(catalogue, selection);
    data.scanPath = "/home/ann";
    data.started = QDateTime(QDate(2021, 3, 15), QTime(14, 5, 9));
    data.finished = QDateTime(QDate(2021, 3, 15), QTime(15, 7, 10));
    data.elapsed = "1:02:01";
    data.validation = ValidationLevelText(Validation::LoadsAsImage);
    data.archivesProcessed = 2;

    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    int steps = 0;
    // WriteUnpackReport calls the step callback as it writes; this two-archive report is pinned to
    // four calls.
    ASSERT_TRUE(WriteUnpackReport(path, data, [&] { ++steps; }));
    EXPECT_EQ(steps, 1 + 1 + 2);

    // A UTF-8 byte-order mark, then CR LF lines. Labels are padded so values start at column 30
    // ("Scan Path:" is 10 characters plus 20 spaces), and processed counts are right-aligned in
    // seven characters.
    const QByteArray expected = "\xEF\xBB\xBF"
        + CrlfLines({ kDash, "Pictrove Report", kDash, "", "Scan Path:                    /home/ann",
            "Started:                      Monday, March 15, 2021 @02:05:09 PM",
            "Finished:                     Monday, March 15, 2021 @03:07:10 PM",
            "Elapsed Time:                 1:02:01",
            "Validation:                   Level 3 - Extracted Photo Exists, Uncompressed Size Matches, "
            "Loads as "
            "Image",
            "Archives Processed:           2", "Photos Extracted:             1,011",
            "Size on Disk:                 22.9 KB", "Number Skipped (Duplicate):   3",
            "Number of Errors:             4", "", kDash, "Archive Files with errors:", kDash, "",
            "In archive: /home/ann/b é.zip", "   /home/ann/b é/1.jpg", "   -> Damaged or not a zip file.", "",
            "   /home/ann/b é/2.jpg", "   -> Image can't be saved", "", "   /home/ann/b é/3.jpg",
            "   -> Uncompressed Filesize mismatch", "", "   /home/ann/b é/4.jpg",
            "   -> Image is invalid (damaged or corrupted)", "", "", kDash,
            "Photos written beside an existing file of the same name:", kDash, "",
            "In archive: /home/ann/a.zip", "   /home/ann/5.jpg", "   -> Written as 5 (2).jpg", "", "", kDash,
            "Processed Archive Files:", kDash, "", "  1,001 Photos       /home/ann/b é.zip",
            "     12 Photos       /home/ann/a.zip" });
    // The whole file is compared, so any changed byte, spacing or section order fails.
    EXPECT_EQ(ReadAllBytes(path), expected);
}

TEST(UnpackReport, RunWithoutErrorsHasNoErrorsSection)
{
    CXArchiveList catalogue;
    CXArchiveFile record("/x/a.zip");
    record.SetPhotos(1);
    catalogue.Add(record);
    UnpackReportData data = CollectUnpackReport(catalogue, { { 0, 0 } });
    data.started = data.finished = QDateTime(QDate(2021, 3, 15), QTime(9, 0, 0));
    // The expected Validation line ends right after its padding, so this level gives empty text.
    data.validation = ValidationLevelText(Validation(7));
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    ASSERT_TRUE(WriteUnpackReport(path, data));
    const QByteArray bytes = ReadAllBytes(path);
    EXPECT_FALSE(bytes.contains("Archive Files with errors:"));
    EXPECT_TRUE(bytes.contains("\r\nValidation:                   \r\n"));
    // Duplicates were never set on the record and are printed as 0.
    EXPECT_TRUE(bytes.contains("\r\nNumber Skipped (Duplicate):   0\r\n"));
    // One photo takes the singular "Photo" plus an extra space, keeping the path in the same
    // column as after "Photos".
    EXPECT_TRUE(bytes.endsWith("      1 Photo        /x/a.zip\r\n"));
}

TEST(UnpackReport, ArchivesKeptAreListedWithWhy)
{
    CXArchiveList catalogue;
    CXArchiveFile kept("/x/kept.zip");
    kept.SetArchiveMessage("Kept: kept.zip changed during the run (it is no longer the file that was read).");
    catalogue.Add(kept);
    // removed.zip has no message. The expected block runs straight from the kept entry to
    // "Processed Archive Files:", so removed.zip is not listed as kept.
    catalogue.Add(CXArchiveFile("/x/removed.zip"));
    const UnpackReportData data = CollectUnpackReport(catalogue, { { 0, 0 }, { 1, 1 } });
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    ASSERT_TRUE(WriteUnpackReport(path, data));
    EXPECT_TRUE(
        ReadAllBytes(path).contains(CrlfLines({ kDash, "Archive Files kept:", kDash, "", "/x/kept.zip",
            "   -> Kept: kept.zip changed during the run (it is no longer the file that was read).", "", "",
            kDash, "Processed Archive Files:" })));
}

TEST(UnpackReport, MessageRulesTakeTheFirstThatApplies)
{
    EXPECT_EQ(UnpackErrorMessage(Item("/p", 202, 0, 0, 0)), "Crc is mismatched.");
    EXPECT_EQ(UnpackErrorMessage(Item("/p", 0, 1, 1, 1)), "");
    CXArchiveItem refused = Item("/p", 0, 0, 0, 0);
    // Unsaved flags alone would give "Image can't be saved"; the refusal's message is returned
    // instead, so a refusal is checked before the saved flag.
    refused.refusal = kRefusedUnsafePath;
    EXPECT_EQ(UnpackErrorMessage(refused), "Unsafe path in archive");
    CXArchiveItem renamed = Item("/d/p.jpg", 0, 1, 1, 1);
    renamed.writtenAs = "/d/p (2).jpg";
    // A rename is not an error, yet UnpackErrorMessage still reports it, giving only the new file
    // name.
    EXPECT_FALSE(renamed.IsError());
    EXPECT_EQ(UnpackErrorMessage(renamed), "Written as p (2).jpg");
    // Once the image is invalid, that message wins over the rename note.
    renamed.validImage = 0;
    EXPECT_EQ(UnpackErrorMessage(renamed), "Image is invalid (damaged or corrupted)");
    CXArchiveItem unchecked = Item("/p", 0, 1, 1, 0);
    // With validImage 0 and noMemoryForCheck set, the memory message replaces the invalid-image
    // message.
    unchecked.noMemoryForCheck = 1;
    EXPECT_EQ(UnpackErrorMessage(unchecked), "Not enough memory to check the image");
    // The proposed name carries the given seconds since the epoch in parentheses after the
    // formatted date.
    EXPECT_EQ(ProposedUnpackReportName(QDateTime::fromSecsSinceEpoch(1615817109)),
        "PTV-UNPACK 03-15-2021 (1615817109).txt");
}

// The result the command line and the window's rows give an archive the run
// worked on.
TEST(UnpackReport, ResultOfAnArchiveTellsWhatHappened)
{
    CXArchiveItem renamed = Item("/d/p.jpg", 0, 1, 1, 1);
    renamed.writtenAs = "/d/p (2).jpg";
    // An item with empty name and only the archive's path, refused as incomplete.
    CXArchiveItem incomplete("", "/d/a.rar", 0, 0);
    incomplete.refusal = kArchiveIncomplete;
    // results are appended to a fresh record, stopped is set on it, and whole is passed to
    // UnpackResultText as it stands.
    const struct
    {
        QList<CXArchiveItem> results;
        bool stopped;
        bool whole;
        const char* expected;
    } cases[] = {
        { { renamed }, false, true, "extracted" }, { { renamed }, true, false, "stopped" },
        { { renamed, Item("/d/q.jpg", 0, 1, 1, 0) }, false, false, "errors" },
        { { Item("/d/q.jpg", 0, 1, 1, 0), incomplete }, false, false, "failed" },
        { {}, false, false, "failed" }, // could not be opened
    };
    for (const auto& c : cases) {
        CXArchiveFile record("/d/a.rar");
        for (const CXArchiveItem& item : c.results)
            record.AppendResult(item);
        record.SetStopped(c.stopped);
        EXPECT_EQ(UnpackResultText(record, c.whole), c.expected);
    }
}

} // namespace
