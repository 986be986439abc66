// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"
#include "controls/headerband.h"
#include "controls/imagebutton.h"
#include "controls/messageboxes.h"
#include "controls/statusline.h"
#include "mainwindow/archivelistview.h"
#include "settings/cxsettings.h"

#include "fixtures/settingspaths.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Renders the building blocks as the main window will arrange them, into
// PICTROVE_SNAPSHOT_DIR, for a person to look at. Skipped without it.
TEST(Look, SnapshotsOfTheBuildingBlocks)
{
    // Without the variable the test skips before it touches the disk. mkpath makes the folder and
    // any missing parents, and its result is not checked.
    const QString folder = qEnvironmentVariable("PICTROVE_SNAPSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set PICTROVE_SNAPSHOT_DIR to render snapshots";
    QDir().mkpath(folder);

    // The temporary home holds both the read-only settings and the photo files. Both go away with
    // it when the test ends.
    QTemporaryDir home;
    CXSettings settings(SettingsPathsBelow(home), CXSettings::Access::ReadOnly);
    CXArchiveList catalogue;
    // Some names contain a folder, so the loop below makes each file's parent folder before
    // writing it.
    const char* const names[] = { "Beach 2019.zip", "City Lights.rar", "Family/Christmas 2020.zip",
        "Family/Birthday.zip", "Mountains (RAW).rar", "Wedding/Ceremony.zip", "Wedding/Reception.zip" };
    // n spreads the records apart. Modification times are 37 days apart from 1600000000 seconds,
    // and photo counts run 12, 49, 86 and so on. Folder counts cycle 0, 1, 2 and extract targets
    // alternate between 1 and 2. For n = 1 the photo bytes are (3 + 5) × 7340032 × 2 = 117440512.
    int n = 0;
    for (const char* name : names) {
        const QString path = home.path() + QStringLiteral("/Photos/") + QString::fromUtf8(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // One byte is written so the file exists with a size. The time is set before close because
        // QFileDevice::setFileTime works only on an open file.
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.flush();
        file.setFileTime(
            QDateTime::fromSecsSinceEpoch(1600000000 + n * 86400 * 37), QFileDevice::FileModificationTime);
        file.close();
        CXArchiveFile record(path);
        record.SetPhotos(12 + n * 37);
        record.SetPhotoBytes(quint64(3 + n * 5) * 7340032ULL * (n + 1));
        record.SetFolderCount(n % 3);
        record.SetExtractTo(ExtractTarget(1 + n % 2));
        catalogue.Add(record);
        // The record goes into the catalogue with Add, and CountArchive is called separately with
        // the same record's type and size.
        catalogue.CountArchive(record.GetArchiveType(), record.GetFileSize());
        ++n;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Pictrove"));
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(3);
    // The header band sits above the body's margins: the outer layout has no margins, so the band
    // spans the full width.
    auto* band = new HeaderBand;
    band->SetPicture(ImageButton::ImageIcon(ButtonImage::Help));
    band->SetTitle(HeaderBand::QuickStartTitle());
    band->SetRichText(HeaderBand::QuickStartText());
    outer->addWidget(band);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 10);
    body->setSpacing(9);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("&Source Folder:"));
    auto* box = new QComboBox;
    box->addItem(home.path() + QStringLiteral("/Photos"));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box, 1);
    row->addSpacing(12);
    // The buttons are listed in the window's order; the loop below puts extra space before index 2
    // (Go) and index 5 (Options). That splits them into Browse/Scan, Go/Pause/Stop and Options to
    // Exit.
    const std::pair<ButtonImage, const char*> buttons[] = { { ButtonImage::Browse, "&Browse" },
        { ButtonImage::Scan, "S&can" }, { ButtonImage::Go, "&Go" }, { ButtonImage::Pause, "&Pause" },
        { ButtonImage::Stop, "S&top" }, { ButtonImage::Options, "&Options" },
        { ButtonImage::About, "&About" }, { ButtonImage::Help, "&Help" }, { ButtonImage::Exit, "E&xit" } };
    int index = 0;
    for (const auto& [image, text] : buttons) {
        if (index == 2 || index == 5)
            row->addSpacing(12);
        auto* button = new ImageButton(image, QString::fromUtf8(text));
        // Pause and Stop are greyed, as they are when no run is going.
        button->setEnabled(image != ButtonImage::Pause && image != ButtonImage::Stop);
        row->addWidget(button);
        ++index;
    }
    body->addLayout(row);
    auto* list = new ArchiveListView(settings, catalogue);
    body->addWidget(list, 1);
    auto* status = new StatusLine;
    body->addWidget(status);
    outer->addLayout(body, 1);
    // The status line is handed to the list before the columns are set up and before any rows are
    // built.
    list->SetStatusLine(status);
    list->SetupColumns();
    // The window is sized and shown before the rows are built and grabbed, so the snapshot shows a
    // laid-out window of 1000 by 600.
    window.resize(1000, 600);
    window.show();
    list->RebuildList(true);
    // One row is unchecked so the snapshot shows a partial selection, with counts taken from
    // CheckedTotals.
    list->SetRowChecked(2, false);
    const ArchiveListView::CheckedSummary totals = list->CheckedTotals();
    status->SetText(QStringLiteral("Photo Archives Found: 7"));
    // Only the row and photo counts come from CheckedTotals; the rest of this line is fixed text.
    status->SetSecondText(
        QStringLiteral("%1 / 7 Archives Selected (%2 Photos / some GB)").arg(totals.rows).arg(totals.photos));
    window.grab().save(folder + QStringLiteral("/window.png"));

    // The status line alone is rendered again in the extracting state. A long path shows how
    // overlong text is cut.
    status->SetState(kStateExtracting);
    status->SetText(home.path()
        + QStringLiteral("/Photos/Wedding/Reception.zip with a very long name to see the ellipsis 100%"));
    status->SetSecondText(QStringLiteral("IMG_4711.JPG"));
    status->grab().save(folder + QStringLiteral("/status.png"));

    // The menu belongs to the unique_ptr and is never shown. adjustSize gives it a size so grab
    // has something to render.
    std::unique_ptr<QMenu> menu = list->BuildContextMenu();
    menu->adjustSize();
    menu->grab().save(folder + QStringLiteral("/contextmenu.png"));

    // Each box is shown before it is grabbed so it has its final layout, and both are parented to
    // the window.
    auto question
        = QtMessageBoxService::MakeYesNoBox(&window, QStringLiteral("Are you sure you want to Exit?"), true);
    question->show();
    question->grab().save(folder + QStringLiteral("/question.png"));
    auto deletion = QtMessageBoxService::MakeDeleteBox(&window,
        QStringLiteral(
            "Are you sure you want to delete the archive:\nTom & Jerry.zip\n\nClick Cancel to stop asking."),
        true);
    deletion->show();
    deletion->grab().save(folder + QStringLiteral("/delete.png"));
}

} // namespace
