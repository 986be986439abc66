// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultstesthelpers.h"

#include "reports/gui/scanresultsdialog.h"

#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 3 zip + 1 rar gives 4 archives found; 23506 bytes / 1024 = 22.955, shown as 22.9 KB; 14:05:09 to
// 14:07:10 is 0:02:01.
ScanReportData KnownScan()
{
    ScanReportData data;
    data.scanPath = "/home/ann/Downloads";
    data.started = QDateTime(QDate(2021, 3, 15), QTime(14, 5, 9));
    data.finished = QDateTime(QDate(2021, 3, 15), QTime(14, 7, 10));
    data.elapsed = "0:02:01";
    data.zipCount = 3;
    data.rarCount = 1;
    data.totalPhotos = 1013;
    data.sizeOnDisk = 23506;
    data.invalidArchives = { "/home/ann/Downloads/zeta.rar", "/home/ann/Downloads/Alpha.zip" };
    data.skippedArchives = { "/home/ann/Downloads/texts.zip" };
    data.validArchives = { { "/home/ann/Downloads/a.zip", 12 }, { "/home/ann/Downloads/b é.zip", 1001 } };
    return data;
}

TEST(ScanResults, ShowsTheSummaryAndTheSortedInvalidArchives)
{
    RecordingLauncher launcher;
    ScopedDesktopLauncher scoped(launcher);
    ScanReportData scan = KnownScan();
    // Only zeta.rar gets a reason; Alpha.zip shows the default text.
    scan.reasons.insert("/home/ann/Downloads/zeta.rar", "Damaged header");
    ScanResultsDialog dialog(scan);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Scan Results - Pictrove");
    EXPECT_EQ(SummaryRows(dialog),
        (QStringList { "Scan Path:|/home/ann/Downloads", "Started:|Monday, March 15, 2021 @02:05:09 PM",
            "Finished:|Monday, March 15, 2021 @02:07:10 PM", "Elapsed Time:|0:02:01",
            "Total Archives Found:|4", "Valid Archives:|2", "Invalid Archives:|2", "Skipped Archives:|1",
            "Zip Archives:|3", "RAR Archives:|1", "Total Photos:|1,013", "Size on Disk:|22.9 KB" }));

    QTableWidget* invalid = dialog.DetailsList();
    // Details start hidden; the button shows them and grows the size hint.
    EXPECT_FALSE(invalid->isVisible());
    ASSERT_TRUE(dialog.DetailsButton()->isEnabled());
    const int shortHeight = dialog.height();
    dialog.DetailsButton()->click();
    EXPECT_TRUE(invalid->isVisible());
    EXPECT_EQ(dialog.DetailsButton()->text(), "Hide Details");
    EXPECT_GT(dialog.sizeHint().height(), shortHeight);
    // The invalid archives sorted, then the skipped ones, each with its reason.
    ASSERT_EQ(invalid->rowCount(), 3);
    ASSERT_EQ(invalid->columnCount(), 2);
    EXPECT_EQ(invalid->item(0, 0)->text(), "/home/ann/Downloads/Alpha.zip");
    EXPECT_EQ(invalid->item(0, 0)->toolTip(), "/home/ann/Downloads/Alpha.zip");
    EXPECT_EQ(invalid->item(0, 1)->text(), "Invalid: the archive could not be opened");
    EXPECT_EQ(invalid->item(1, 0)->text(), "/home/ann/Downloads/zeta.rar");
    EXPECT_EQ(invalid->item(1, 1)->text(), "Invalid: Damaged header");
    EXPECT_EQ(invalid->item(2, 0)->text(), "/home/ann/Downloads/texts.zip");
    EXPECT_EQ(invalid->item(2, 1)->text(), "Skipped: no photos of the chosen types");

    // Double-clicking a row asks the launcher to reveal that row's path.
    invalid->setCurrentCell(1, 0);
    emit invalid->cellDoubleClicked(1, 0);
    EXPECT_EQ(launcher.requests, QStringList { "reveal /home/ann/Downloads/zeta.rar" });
    dialog.DetailsButton()->click();
    EXPECT_EQ(dialog.DetailsButton()->text(), "Show Details");
    EXPECT_FALSE(invalid->isVisible());

    // Escape calls reject, yet the dialog stays open.
    dialog.reject(); // Escape
    EXPECT_TRUE(dialog.isVisible());

    // With nothing valid or invalid the total is 0, but the skipped archive keeps Details enabled
    // and listed.
    ScanReportData allSkipped = KnownScan();
    allSkipped.invalidArchives.clear();
    allSkipped.validArchives.clear();
    ScanResultsDialog clean(allSkipped);
    EXPECT_TRUE(SummaryRows(clean).contains("Total Archives Found:|0"));
    EXPECT_TRUE(SummaryRows(clean).contains("Skipped Archives:|1"));
    EXPECT_TRUE(clean.DetailsButton()->isEnabled()) << "the skipped archive is listed";
    ASSERT_EQ(clean.DetailsList()->rowCount(), 1);
    EXPECT_EQ(clean.DetailsList()->item(0, 0)->text(), "/home/ann/Downloads/texts.zip");

    // With nothing to list, one placeholder row appears and both list and button are disabled.
    allSkipped.skippedArchives.clear();
    ScanResultsDialog empty(allSkipped);
    EXPECT_FALSE(empty.DetailsButton()->isEnabled());
    ASSERT_EQ(empty.DetailsList()->rowCount(), 1);
    EXPECT_EQ(empty.DetailsList()->item(0, 0)->text(), "No Invalid or Skipped Archives...");
    EXPECT_FALSE(empty.DetailsList()->isEnabled());
}

TEST(ScanResults, SaveReportReplacesTheFileAndOpensIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 5000 bytes of 'x', so a save that only overwrote the start would leave old bytes behind.
    old.write(QByteArray(5000, 'x'));
    old.close();

    RecordingLauncher launcher;
    ScopedDesktopLauncher scoped(launcher);
    ScanResultsDialog dialog(KnownScan());
    // Clears the remembered folder, so the first proposed name lands in the scanned folder.
    ResultsDialog::SetLastReportFolder(QString());
    QString proposed;
    // Returning an empty path cancels the save: nothing is written and nothing opened.
    dialog.SetSaveAsFunction([&](QWidget*, const QString& name) {
        proposed = name;
        return QString();
    });
    dialog.SaveButton()->click();
    // No report saved yet: the scanned folder.
    EXPECT_EQ(proposed, "/home/ann/Downloads/PTV-SCAN 03-15-2021 (1615831509).txt");
    EXPECT_TRUE(launcher.requests.isEmpty());

    dialog.SetSaveAsFunction([&](QWidget*, const QString&) { return path; });
    bool buttonsWhileOpening = true;
    int progressWhileOpening = -1;
    // Runs while the launcher opens the saved report, recording the buttons and the progress value
    // at that moment.
    launcher.whileOpening = [&] {
        buttonsWhileOpening = dialog.DoneButton()->isEnabled() || dialog.SaveButton()->isEnabled()
            || dialog.DetailsButton()->isEnabled();
        progressWhileOpening = dialog.ProgressBar()->value();
    };
    dialog.SaveButton()->click();
    EXPECT_EQ(launcher.requests, QStringList { "open " + path });
    EXPECT_FALSE(buttonsWhileOpening);
    // The next report starts in the folder of this one.
    dialog.SetSaveAsFunction([&](QWidget*, const QString& name) {
        proposed = name;
        return QString();
    });
    dialog.SaveButton()->click();
    EXPECT_EQ(proposed, dir.filePath("PTV-SCAN 03-15-2021 (1615831509).txt"));
    // While opening, progress reached 1 + 1 + 2 + 2 = 6, the same as the maximum 1 + 2 + 2 + 1 =
    // 6; afterwards it is back to 0 with all buttons enabled.
    EXPECT_EQ(progressWhileOpening, 1 + 1 + 2 + 2);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 1 + 2 + 2 + 1);
    EXPECT_TRUE(dialog.DoneButton()->isEnabled());
    EXPECT_TRUE(dialog.SaveButton()->isEnabled());
    EXPECT_TRUE(dialog.DetailsButton()->isEnabled());
    EXPECT_EQ(dialog.ProgressBar()->value(), 0);

    // The whole file equals the report, so the old 5000 bytes were replaced, not kept.
    EXPECT_EQ(ReadAll(path),
        ReportBytes(
            { kDashes, "Pictrove Scan Report", kDashes, "", "Scan Path:            /home/ann/Downloads",
                "Started:              Monday, March 15, 2021 @02:05:09 PM",
                "Finished:             Monday, March 15, 2021 @02:07:10 PM", "Elapsed Time:         0:02:01",
                "Total Archives Found: 4", "Valid Archives:       2", "Invalid Archives:     2",
                "Skipped Archives:     1", "Zip Archives:         3", "RAR Archives:         1",
                "Total Photos:         1,013", "Size on Disk:         22.9 KB", "", kDashes,
                "Files Skipped - No matching image/documents found in the following archive(s).", kDashes, "",
                "/home/ann/Downloads/texts.zip", "", kDashes, "Invalid Archive Files:", kDashes, "",
                "/home/ann/Downloads/zeta.rar", "/home/ann/Downloads/Alpha.zip", "", kDashes,
                "Valid Archive Files:", kDashes, "", "     12 Photos       /home/ann/Downloads/a.zip",
                "  1,001 Photos       /home/ann/Downloads/b é.zip" }));
}

} // namespace
