// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultstesthelpers.h"

#include "archive/causecodes.h"
#include "reports/gui/unpackresultsdialog.h"

#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds an item for one photo at target, named by the last path section, so
// "/srv/photos/b/Beach/1.jpg" gives "1.jpg". The saved, sizeMatches and validImage flags choose
// the reason the dialog shows: sizeMatches 0 gives "Uncompressed Filesize mismatch" and validImage
// 0 gives "Image is invalid (damaged or corrupted)".
CXArchiveItem Failed(const QString& target, int saved, int sizeMatches, int validImage, int errorCode = 0)
{
    CXArchiveItem item(target.section('/', -1), target, 10, 20);
    item.saved = saved;
    item.sizeMatches = sizeMatches;
    item.validImage = validImage;
    // A zero errorCode means no code at all, so hasErrorCode stays false. A nonzero code such as
    // 207 is shown as CauseText(207).
    item.hasErrorCode = errorCode != 0;
    item.errorCode = errorCode;
    return item;
}

// An absolute entry name joined to its folder: the report shows one slash.
CXArchiveItem Unsafe(const QString& target)
{
    CXArchiveItem item(target.section('/', -1), target, 10, 20);
    // A refused item shows "Unsafe path in archive" as its reason.
    item.refusal = kRefusedUnsafePath;
    return item;
}

// One run with two archives holding errors and one kept archive. sizeOnDisk 1288490189 / 1024^3 =
// 1.2000000002, which is shown as "1.20 GB". The processed counts 1001 and 1 show the thousands
// separator and the singular "Photo".
UnpackReportData KnownRun()
{
    UnpackReportData data;
    data.scanPath = "/srv/photos";
    data.started = QDateTime(QDate(2021, 11, 2), QTime(9, 0, 0));
    data.finished = QDateTime(QDate(2021, 11, 2), QTime(10, 1, 2));
    data.elapsed = "1:01:02";
    data.validation = ValidationLevelText(Validation::LoadsAsImage);
    data.archivesProcessed = 2;
    data.photosExtracted = 1500;
    data.sizeOnDisk = 1288490189;
    data.numberSkipped = 0;
    // The summary shows this count as it is given. The four failed items in errorArchives do not
    // change it.
    data.numberOfErrors = 3;
    // The rows keep this order, Beach.zip before a.rar, as the expected rows and report show.
    data.errorArchives = { { "/srv/photos/b/Beach.zip",
                               { Failed("/srv/photos/b/Beach/1.jpg", 0, 1, 1, 207),
                                   Failed("/srv/photos/b/Beach/2.jpg", 1, 0, 1) } },
        { "/srv/photos/a.rar", { Failed("/srv/photos/a.jpg", 1, 1, 0), Unsafe("/srv/photos//a.jpg") } } };
    // A kept archive has no photo, so its row has an empty Photo column. It follows all of the
    // failed-photo rows.
    data.archiveMessages = { { "/srv/photos/c.zip", "Kept: the archive was not read whole." } };
    data.processed = { { "/srv/photos/b/Beach.zip", 1001 }, { "/srv/photos/a.rar", 1 } };
    return data;
}

TEST(UnpackResults, ShowsTheSummaryAndTheArchivesWithErrors)
{
    RecordingLauncher launcher;
    ScopedDesktopLauncher scoped(launcher);
    UnpackResultsDialog dialog(KnownRun());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Unpack Results - Pictrove");
    // Each summary pair comes back as "label|value". Dates use a 12-hour clock with AM/PM. The
    // skipped count carries a unit, while the validation level appears only in the saved report.
    EXPECT_EQ(SummaryRows(dialog),
        (QStringList { "Scan Path:|/srv/photos", "Started:|Tuesday, November 02, 2021 @09:00:00 AM",
            "Finished:|Tuesday, November 02, 2021 @10:01:02 AM", "Elapsed Time:|1:01:02",
            "Archives Processed:|2", "Photos Extracted:|1,500", "Size on Disk:|1.20 GB",
            "Number Skipped (Duplicate):|0 photos", "Number of Errors:|3" }));

    QTableWidget* errors = dialog.DetailsList();
    // The Details button is enabled only when there are rows to show; the clean run below checks
    // the disabled side.
    ASSERT_TRUE(dialog.DetailsButton()->isEnabled());
    // One row per failed photo: archive, photo path and reason; then the
    // archives kept with their reason.
    QStringList rows;
    for (int row = 0; row < errors->rowCount(); ++row)
        rows << errors->item(row, 0)->text() + '|' + errors->item(row, 1)->text() + '|'
                + errors->item(row, 2)->text();
    EXPECT_EQ(rows,
        (QStringList { "Beach.zip|/srv/photos/b/Beach/1.jpg|" + CauseText(207),
            "Beach.zip|/srv/photos/b/Beach/2.jpg|Uncompressed Filesize mismatch",
            "a.rar|/srv/photos/a.jpg|Image is invalid (damaged or corrupted)",
            "a.rar|/srv/photos/a.jpg|Unsafe path in archive",
            "c.zip||Kept: the archive was not read whole." }));
    EXPECT_EQ(errors->horizontalHeaderItem(0)->text(), "Archive");
    EXPECT_EQ(errors->horizontalHeaderItem(1)->text(), "Photo");
    EXPECT_EQ(errors->horizontalHeaderItem(2)->text(), "Reason");
    // The Archive column holds only the file name, with the full archive path in its tooltip.
    EXPECT_EQ(errors->item(0, 0)->toolTip(), "/srv/photos/b/Beach.zip");
    dialog.ToggleDetails();
    // Row 2 is the invalid a.jpg in a.rar. Double-clicking it asks the launcher to reveal the
    // archive, not the photo.
    errors->setCurrentCell(2, 1);
    emit errors->cellDoubleClicked(2, 1);
    EXPECT_EQ(launcher.requests, QStringList { "reveal /srv/photos/a.rar" });

    // With no error lists the Details button is off and the list is empty. A skipped count of 1
    // takes the singular "photo".
    UnpackReportData clean = KnownRun();
    clean.numberOfErrors = 0;
    clean.numberSkipped = 1;
    clean.errorArchives.clear();
    clean.archiveMessages.clear();
    UnpackResultsDialog withoutErrors(clean);
    EXPECT_FALSE(withoutErrors.DetailsButton()->isEnabled());
    EXPECT_EQ(withoutErrors.DetailsList()->rowCount(), 0);
    EXPECT_TRUE(SummaryRows(withoutErrors).contains("Number Skipped (Duplicate):|1 photo"));
}

TEST(UnpackResults, SaveReportWritesTheUnpackReport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("unpack.txt");
    RecordingLauncher launcher;
    ScopedDesktopLauncher scoped(launcher);
    UnpackResultsDialog dialog(KnownRun());
    QString proposed;
    // With no remembered report folder, the proposed name is placed in the scan folder,
    // /srv/photos.
    ResultsDialog::SetLastReportFolder(QString());
    // Stands in for the save dialog: it records the proposed name and returns a path inside the
    // temporary folder.
    dialog.SetSaveAsFunction([&](QWidget*, const QString& name) {
        proposed = name;
        return path;
    });
    int progressWhileOpening = -1;
    // Runs while the launcher opens the saved file, so it catches the progress bar mid-save.
    launcher.whileOpening = [&] { progressWhileOpening = dialog.ProgressBar()->value(); };
    dialog.SaveButton()->click();
    // The name is the prefix, the start date as MM-dd-yyyy, and the start time in seconds since
    // the epoch in brackets.
    EXPECT_EQ(proposed, "/srv/photos/PTV-UNPACK 11-02-2021 (1635858000).txt");
    EXPECT_EQ(launcher.requests, QStringList { "open " + path });
    // The bar stands at its maximum of 4 when the file is opened. It is reset to 0 once saving
    // ends, with Done enabled.
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 2 + 2);
    EXPECT_EQ(progressWhileOpening, 1 + 1 + 2);
    EXPECT_EQ(dialog.ProgressBar()->value(), 0);
    EXPECT_TRUE(dialog.DoneButton()->isEnabled());

    // Labels are padded to one column, so "Scan Path:" takes 20 spaces. Photo counts are
    // right-aligned in seven characters: "  1,001" and "      1". Unlike the dialog, the skipped
    // count here has no unit.
    EXPECT_EQ(ReadAll(path),
        ReportBytes({ kDashes, "Pictrove Report", kDashes, "", "Scan Path:                    /srv/photos",
            "Started:                      Tuesday, November 02, 2021 @09:00:00 AM",
            "Finished:                     Tuesday, November 02, 2021 @10:01:02 AM",
            "Elapsed Time:                 1:01:02",
            "Validation:                   Level 3 - Extracted Photo Exists, Uncompressed Size Matches, "
            "Loads as "
            "Image",
            "Archives Processed:           2", "Photos Extracted:             1,500",
            "Size on Disk:                 1.20 GB", "Number Skipped (Duplicate):   0",
            "Number of Errors:             3", "", kDashes, "Archive Files with errors:", kDashes, "",
            "In archive: /srv/photos/b/Beach.zip", "   /srv/photos/b/Beach/1.jpg", "   -> " + CauseText(207),
            "", "   /srv/photos/b/Beach/2.jpg", "   -> Uncompressed Filesize mismatch", "",
            "In archive: /srv/photos/a.rar", "   /srv/photos/a.jpg",
            "   -> Image is invalid (damaged or corrupted)", "", "   /srv/photos/a.jpg",
            "   -> Unsafe path in archive", "", "", kDashes, "Archive Files kept:", kDashes, "",
            "/srv/photos/c.zip", "   -> Kept: the archive was not read whole.", "", "", kDashes,
            "Processed Archive Files:", kDashes, "", "  1,001 Photos       /srv/photos/b/Beach.zip",
            "      1 Photo        /srv/photos/a.rar" }));
}

} // namespace
