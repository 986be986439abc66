// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"
#include "controls/statusline.h"
#include "fixtures/gui/scriptedmessageboxes.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowtesthelpers.h"
#include "options/optionscommand.h"
#include "options/optionsdialog.h"
#include "runs/runobserver.h"
#include "runs/scanrun.h"
#include "shell/trayicon.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/zipbuilder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// The fixture builds a MainWindow whose modal dialogs and archive opening pass through hooks the
// tests can set, and counts each scanEnded signal.
class MainWindowRunTest : public WindowTestBase
{
protected:
    std::unique_ptr<MainWindow> MakeDialog()
    {
        MainWindow::Setup setup = TestWindowSetup(m_paths, &m_boxes, m_photos);
        // An OptionsDialog goes to m_sheetDriver when one is set. Every other dialog, and the
        // options sheet without a driver, returns Rejected without ever being shown.
        setup.runDialog = [this](QDialog& dialog) {
            if (auto* sheet = dynamic_cast<OptionsDialog*>(&dialog); sheet && m_sheetDriver)
                return m_sheetDriver(*sheet);
            return int(QDialog::Rejected);
        };
        // Runs m_archiveBegun as a run begins an archive, on the worker's thread.
        setup.openArchive = [this](const QString& path, ArchiveError& error, const QString& nameEncoding) {
            // The hook runs before the archive is opened, on the worker's thread, so a test can
            // hold the worker inside an archive.
            if (m_archiveBegun)
                m_archiveBegun(path);
            return OpenArchive(path, error, nameEncoding);
        };
        auto dialog = std::make_unique<MainWindow>(setup);
        // m_scansEnded is what the tests wait on with ProcessUntil to know a scan has finished.
        QObject::connect(dialog.get(), &MainWindow::scanEnded, [this] { ++m_scansEnded; });
        dialog->show();
        return dialog;
    }

    // count archives of two JPEG photos each, in folders of their own.
    void MakeArchives(int count)
    {
        // One JPEG payload is shared by all photos. Archive i lands at "Album i/Holiday i.zip"
        // with IMG_i_a.jpg and IMG_i_b.jpg inside.
        const QByteArray photo = MakePhotoData(QStringLiteral("jpg"));
        for (int i = 1; i <= count; ++i) {
            const QString folder = m_photos + QStringLiteral("/Album %1").arg(i);
            QDir().mkpath(folder);
            ZipBuilder zip;
            zip.File(QStringLiteral("IMG_%1_a.jpg").arg(i), photo);
            zip.File(QStringLiteral("IMG_%1_b.jpg").arg(i), photo);
            EXPECT_TRUE(zip.Write(folder + QStringLiteral("/Holiday %1.zip").arg(i)));
        }
    }

    // Builds a fresh Scan menu and returns the text of the action whose data equals the command,
    // or an empty string if none matches.
    static QString ScanMenuText(MainWindow& dialog, int command)
    {
        std::unique_ptr<QMenu> menu = dialog.BuildScanMenu();
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command)
                return action->text();
        return QString();
    }

    // These hooks are read from the worker's thread (m_archiveBegun) and the window's thread, so a
    // test sets them before it starts a scan.
    ScriptedMessageBoxService m_boxes;
    int m_scansEnded = 0;
    std::function<void(const QString& path)> m_archiveBegun;
    std::function<int(OptionsDialog&)> m_sheetDriver;
};

TEST_F(MainWindowRunTest, PauseScanHoldsTheWorkerBeforeTheNextArchiveAndResumeFinishes)
{
    MakeArchives(3);
    auto dialog = MakeDialog();

    // Pause Scan is given while the worker is known to be inside the first
    // archive: the worker waits in the hook until the window has paused.
    std::atomic<int> archivesBegun { 0 };
    // The flags are atomics because the worker's thread and the test's thread both read and write
    // them.
    std::atomic<bool> pauseGiven { false };
    std::atomic<bool> gaveUp { false };
    MainWindow* window = dialog.get();
    // The hook acts only for the first archive. It queues Pause Scan onto the window's thread and
    // spins until that command has run, so the pause lands while the worker is known to be inside
    // archive 1. After 120 seconds it sets gaveUp and returns rather than hang.
    m_archiveBegun = [&](const QString&) {
        if (++archivesBegun != 1)
            return;
        // Qt::QueuedConnection runs the lambda later in the window's event loop, on its own
        // thread. The worker never calls into the window directly.
        QMetaObject::invokeMethod(
            window,
            [&] {
                window->RunCommand(MainWindow::kCommandPauseScan);
                pauseGiven = true;
            },
            Qt::QueuedConnection);
        QElapsedTimer safety;
        safety.start();
        while (!pauseGiven) {
            if (safety.elapsed() > 120000) {
                gaveUp = true;
                return;
            }
            // The worker yields while waiting; the window's thread must run processEvents (in
            // ProcessUntil) for the queued pause to happen.
            std::this_thread::yield();
        }
    };

    // The scan starts right away and does not wait for events, which is why IsScanning already
    // holds on the next line.
    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    // ProcessUntil pumps the event loop, which runs the queued pause and then lets the window
    // reach kStatePaused.
    ASSERT_TRUE(ProcessUntil([&] { return dialog->Status()->State() == kStatePaused; }))
        << "state " << dialog->Status()->State();
    // If the worker gave up waiting, the pause was not given inside the first archive and the
    // checks below would not mean what they say.
    ASSERT_FALSE(gaveUp);

    EXPECT_TRUE(dialog->IsScanPaused());
    EXPECT_EQ(dialog->Status()->Label(), QStringLiteral("Paused"));
    EXPECT_TRUE(dialog->Status()->Text().isEmpty());
    EXPECT_EQ(ScanMenuText(*dialog, MainWindow::kCommandPauseScan), QStringLiteral("Resume Scan"));
    // Held at the gate before the second archive: one archive filed, none begun since.
    EXPECT_EQ(archivesBegun.load(), 1);
    // The first archive is already in the catalogue, yet no row is shown; the list is filled only
    // when the scan ends.
    EXPECT_EQ(dialog->Catalogue().Count(), 1);
    // However many events go by, the held scan stays where it is.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    // Fifty rounds of events do not let the held worker begin a second archive or end the scan.
    EXPECT_EQ(archivesBegun.load(), 1);
    EXPECT_EQ(dialog->List()->RowCount(), 0);
    EXPECT_TRUE(dialog->IsScanning());
    EXPECT_EQ(m_scansEnded, 0);

    // The same command resumes a paused scan; the menu text switches back to Pause Scan.
    dialog->RunCommand(MainWindow::kCommandPauseScan);
    EXPECT_FALSE(dialog->IsScanPaused());
    EXPECT_EQ(ScanMenuText(*dialog, MainWindow::kCommandPauseScan), QStringLiteral("Pause Scan"));
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));

    // After resuming, every archive has been begun and all three rows appear. The whole run raised
    // no message box.
    EXPECT_EQ(archivesBegun.load(), 3);
    EXPECT_EQ(dialog->List()->RowCount(), 3);
    EXPECT_FALSE(dialog->IsScanning());
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3"));
    EXPECT_TRUE(m_boxes.History().isEmpty());
}

// Options that change what a scan finds ask whether to rescan: OK scans the
// folder again, Cancel empties the list.
class RescanAfterOptionsTest : public MainWindowRunTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RescanAfterOptionsTest, ChangedImageFiltersAskToRescan)
{
    // true answers OK to the rescan question and false answers Cancel.
    const bool ok = GetParam();
    MakeArchives(3);
    auto dialog = MakeDialog();
    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    ASSERT_EQ(dialog->List()->RowCount(), 3);

    // The sheet as a person would use it: untick PNG on the image types page, Save.
    bool unticked = false;
    // The driver works the real sheet as a user would: it shows the sheet, picks the image types
    // page, unticks the PNG row of the Formats table and clicks Save. It returns the sheet's own
    // result.
    m_sheetDriver = [&](OptionsDialog& sheet) {
        sheet.show();
        EXPECT_TRUE(sheet.SetActivePage(OptionsDialog::kImageTypeFiltersPage));
        auto* formats = sheet.findChild<QTableWidget*>(QStringLiteral("Formats"));
        for (int row = 0; formats && row < formats->rowCount(); ++row) {
            if (formats->item(row, 0)->text() == QStringLiteral("PNG Image Format")) {
                formats->item(row, 0)->setCheckState(Qt::Unchecked);
                unticked = true;
            }
        }
        sheet.SaveButton()->click();
        sheet.hide();
        return sheet.result();
    };
    // The scripted answer is used by the rescan question, which comes only after the sheet has
    // closed with a changed filter.
    m_boxes.ScriptOkCancel(ok);
    dialog->RunCommand(MainWindow::kCommandOptions);
    ASSERT_TRUE(unticked);
    // Saving the sheet removed "png" from the stored image filters.
    EXPECT_FALSE(dialog->Settings().ImageFilters().contains(QStringLiteral("png")))
        << dialog->Settings().ImageFilters().toStdString();

    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).kind, ScriptedMessageBoxService::Kind::OkCancel);
    // Exactly one OK/Cancel box was shown, worded for the current source folder.
    EXPECT_EQ(m_boxes.History().at(0).text, RescanQuestion(dialog->SourceFolder()));
    if (ok) {
        // The rescan starts once the sheet has gone, and finds the JPEG archives again.
        ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 2; }));
        // OK starts a second scan, which again finds the three JPEG archives.
        EXPECT_EQ(dialog->List()->RowCount(), 3);
        EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3"));
    } else {
        // Cancel empties both the list and the catalogue and starts no scan, so only the first
        // scan's end was counted.
        EXPECT_EQ(dialog->List()->RowCount(), 0);
        EXPECT_EQ(dialog->Catalogue().Count(), 0);
        EXPECT_FALSE(dialog->IsScanning());
        EXPECT_EQ(m_scansEnded, 1);
    }
}

// The name generator gives the two instances the suffixes Ok and Cancel instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Answers, RescanAfterOptionsTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Ok" : "Cancel"; });

} // namespace
