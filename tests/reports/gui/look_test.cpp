// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/gui/scanresultsdialog.h"
#include "reports/gui/unpackresultsdialog.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Renders the results dialogs into PICTROVE_SNAPSHOT_DIR, for a person to
// look at. Skipped without it.
TEST(Look, SnapshotsOfTheResultsDialogs)
{
    // Renders only when the folder is given; nothing is checked, the images are for looking at.
    const QString folder = qEnvironmentVariable("PICTROVE_SNAPSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set PICTROVE_SNAPSHOT_DIR to render snapshots";
    QDir().mkpath(folder);

    ScanReportData scan;
    scan.scanPath = "/home/ann/Pictures/Downloads/Holiday archives from the old laptop/2019 and 2020";
    scan.started = QDateTime(QDate(2021, 9, 15), QTime(14, 5, 9));
    scan.finished = QDateTime(QDate(2021, 9, 15), QTime(14, 7, 10));
    scan.elapsed = "0:02:01";
    scan.zipCount = 41;
    scan.rarCount = 7;
    scan.totalPhotos = 12873;
    scan.sizeOnDisk = 8123456789ULL;
    scan.invalidArchives = { "/home/ann/Pictures/Downloads/broken (part 2).rar",
        "/home/ann/Pictures/Downloads/Beach 2019 - truncated download.zip" };
    scan.skippedArchives = { "/home/ann/Pictures/Downloads/texts.zip" };
    // Adds 46 valid archives, numbered 0 to 45, each with 200 + i photos.
    for (int i = 0; i < 46; ++i)
        scan.validArchives.append(
            { QStringLiteral("/home/ann/Pictures/Downloads/set %1.zip").arg(i), 200 + i });
    ScanResultsDialog dialog(scan);
    dialog.show();
    // Grabbing before and after ToggleDetails gives the short and the tall form of the same
    // dialog.
    dialog.grab().save(folder + QStringLiteral("/scan-short.png"));
    dialog.ToggleDetails();
    dialog.grab().save(folder + QStringLiteral("/scan-tall.png"));

    UnpackReportData unpack;
    unpack.scanPath = scan.scanPath;
    unpack.started = scan.started;
    unpack.finished = QDateTime(QDate(2021, 9, 15), QTime(15, 12, 40));
    unpack.elapsed = "1:05:31";
    unpack.validation = ValidationLevelText(Validation::SizeMatches);
    unpack.archivesProcessed = 46;
    unpack.photosExtracted = 9410;
    unpack.sizeOnDisk = 6123456789ULL;
    unpack.numberSkipped = 17;
    unpack.numberOfErrors = 3;
    // Default-built items serve as failed entries: two for the first archive, one for the second.
    CXArchiveItem failed;
    unpack.errorArchives = { { scan.scanPath + "/Wedding/Reception.zip", { failed, failed } },
        { scan.scanPath + "/City Lights.rar", { failed } } };
    UnpackResultsDialog results(unpack);
    results.show();
    results.ToggleDetails();
    results.grab().save(folder + QStringLiteral("/unpack-tall.png"));
}

} // namespace
