// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/scanreport.h"

#include "reports/reportformat.h"

#include "fixtures/filebytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two valid archives, one skipped, and a path with "é" to check UTF-8 output. sizeOnDisk 23506 /
// 1024 = 22.955 is shown as "22.9 KB": three significant digits, cut rather than rounded.
ScanReportData Sample()
{
    ScanReportData data;
    data.scanPath = "/home/ann/Downloads";
    data.started = QDateTime(QDate(2021, 3, 15), QTime(14, 5, 9));
    data.finished = QDateTime(QDate(2021, 3, 15), QTime(14, 7, 10));
    data.elapsed = "0:02:01";
    data.zipCount = 2;
    data.rarCount = 0;
    data.totalPhotos = 1013;
    data.sizeOnDisk = 23506;
    data.skippedArchives = { "/home/ann/Downloads/texts.zip" };
    data.validArchives = { { "/home/ann/Downloads/a.zip", 12 }, { "/home/ann/Downloads/b é.zip", 1001 } };
    return data;
}

// Rule line of 120 dashes, written above and below each heading.
const QString kDash(120, '-');

TEST(ScanReport, WritesTheLayoutByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    int steps = 0;
    // The progress callback runs four times for this sample, which lists two valid archives.
    ASSERT_TRUE(WriteScanReport(path, Sample(), [&] { ++steps; }));
    EXPECT_EQ(steps, 1 + 1 + 2);

    // The file starts with the UTF-8 mark, and lines end in CR LF. Labels are padded to 22
    // characters, the width of "Total Archives Found: ". Each section body is followed by an empty
    // line.
    const QByteArray expected = "\xEF\xBB\xBF"
        + CrlfLines({ kDash, "Pictrove Scan Report", kDash, "", "Scan Path:            /home/ann/Downloads",
            "Started:              Monday, March 15, 2021 @02:05:09 PM",
            "Finished:             Monday, March 15, 2021 @02:07:10 PM", "Elapsed Time:         0:02:01",
            "Total Archives Found: 2", "Valid Archives:       2", "Invalid Archives:     0",
            "Skipped Archives:     1", "Zip Archives:         2", "RAR Archives:         0",
            "Total Photos:         1,013", "Size on Disk:         22.9 KB", "", kDash,
            "Files Skipped - No matching image/documents found in the following archive(s).", kDash, "",
            "/home/ann/Downloads/texts.zip", "", kDash, "Valid Archive Files:", kDash, "",
            "     12 Photos       /home/ann/Downloads/a.zip",
            "  1,001 Photos       /home/ann/Downloads/b é.zip" });
    EXPECT_EQ(ReadAllBytes(path), expected);
}

TEST(ScanReport, ReplacesAnExistingFileAndOmitsEmptySections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    // Writes a longer file first, so the test can check the report truncates instead of
    // overwriting only its start.
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("an older, longer report that must disappear\n");
    old.close();

    ScanReportData data;
    // Only the invalid list is filled, so the skipped and valid sections must be left out
    // entirely, headings included.
    data.started = data.finished = QDateTime(QDate(2021, 3, 15), QTime(9, 0, 0));
    data.elapsed = "0:00:00";
    data.invalidArchives = { "/x/broken.zip" };
    ASSERT_TRUE(WriteScanReport(path, data));
    const QByteArray bytes = ReadAllBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" + kDash.toUtf8()));
    EXPECT_FALSE(bytes.contains("older"));
    EXPECT_FALSE(bytes.contains("Files Skipped"));
    EXPECT_FALSE(bytes.contains("Valid Archive Files:"));
    // The invalid section comes last, and the last path still ends in CR LF.
    EXPECT_TRUE(bytes.endsWith("Invalid Archive Files:\r\n" + kDash.toUtf8() + "\r\n\r\n/x/broken.zip\r\n"));
    EXPECT_TRUE(bytes.contains("Started:              Monday, March 15, 2021 @09:00:00 AM\r\n"));
}

// What the search passed over is listed with its reason, and the links to
// folders it did not follow are counted in the summary.
TEST(ScanReport, PassedOverPathsCarryTheirReasons)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    ScanReportData data = Sample();
    // A listed path that has an entry in reasons gets that reason appended after two spaces, in
    // brackets. texts.zip has no reason and stays bare.
    data.invalidArchives = { "/home/ann/Downloads/bad?.zip" };
    data.reasons.insert("/home/ann/Downloads/bad?.zip", "The file name is not valid UTF-8");
    // A nonzero count adds a "Links Not Followed" line right after Size on Disk. The Sample
    // layout, with no links, has no such line.
    data.linksNotFollowed = 3;
    ASSERT_TRUE(WriteScanReport(path, data));
    const QByteArray bytes = ReadAllBytes(path);
    EXPECT_TRUE(bytes.contains("Size on Disk:         22.9 KB\r\nLinks Not Followed:   3\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n/home/ann/Downloads/bad?.zip  (The file name is not valid UTF-8)\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n/home/ann/Downloads/texts.zip\r\n"));
}

TEST(ScanReport, UnwritablePathGivesNoFile)
{
    QTemporaryDir dir;
    // A regular file named "file" makes "file/report.txt" impossible to create, so WriteScanReport
    // returns false.
    QFile blocker(dir.filePath("file"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    EXPECT_FALSE(WriteScanReport(dir.filePath("file/report.txt"), Sample()));
}

TEST(ReportFormat, ProposedNameAndElapsed)
{
    const QDateTime started = QDateTime::fromSecsSinceEpoch(1615817109); // 2021-03-15 10:05:09 in New York
    EXPECT_EQ(ProposedScanReportName(started), "PTV-SCAN 03-15-2021 (1615817109).txt");
    // Past 2038 the number is the low 32 bits, read as signed.
    EXPECT_EQ(ProposedReportName("PTV-UNPACK", QDateTime::fromSecsSinceEpoch(2147483648LL)),
        "PTV-UNPACK 01-18-2038 (-2147483648).txt");
    // Hours are not wrapped at 24 and may take more than one digit. Minutes and seconds always
    // take two.
    EXPECT_EQ(FormatElapsed(0), "0:00:00");
    EXPECT_EQ(FormatElapsed(3723), "1:02:03");
    EXPECT_EQ(FormatElapsed(100 * 3600 + 59), "100:00:59");
}

} // namespace
