// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"
#include "controls/cximagebutton.h"
#include "controls/cxinformationst.h"
#include "fixtures/gui/scriptedmessageboxes.h"
#include "maindialogtesthelpers.h"
#include "mainwindow/cmaindialog.h"
#include "mainwindow/cxarchivelistctrl.h"
#include "mainwindow/startcommandline.h"
#include "options/cpsdlgoptions.h"
#include "reports/gui/cdlgscanresults.h"
#include "reports/gui/cdlgunpackresults.h"
#include "shell/cxsystray.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/zipbuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets a fresh temporary home holding its settings paths and a Photos folder. MakeDialog
// builds a window whose tray, taskbar, message boxes, folder picker and modal dialogs are all
// replaced. The fixture counts the scan-end, unpack-end and exit signals so a test can wait on
// them or check them.
class MainDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the application running when a test hides or closes its only window, as the exit
        // and tray tests do.
        QApplication::setQuitOnLastWindowClosed(false);
        // If the temporary home could not be made, every path below it would be empty, so the test
        // stops here.
        ASSERT_TRUE(m_home.isValid());
        // Settings written by one dialog are read back through these same paths by a later
        // CXSettings in the same test.
        m_paths = SettingsPathsBelow(m_home);
        m_photos = m_home.filePath(QStringLiteral("Photos"));
        // The folder exists even for tests that make no archives, since the folder picker always
        // answers with it.
        QDir().mkpath(m_photos);
    }

    // Builds and shows a dialog that the caller owns. The lambdas capture this, so the dialog must
    // not outlive the fixture.
    std::unique_ptr<CMainDialog> MakeDialog()
    {
        CMainDialog::Setup setup;
        setup.paths = m_paths;
        // No splash screen, so the test never waits behind one.
        setup.allowSplash = false;
        // Each dialog gets a StandInTray, and the tray tests inspect it through Tray().
        setup.trayFactory = [] { return std::make_unique<StandInTray>(); };
        // Taskbar progress reports are accepted and dropped.
        setup.taskbarSink = [](double, bool) {};
        // Every question and notice goes to the scripted service. A test scripts its answers
        // before the action that asks, and reads History() afterwards.
        setup.messageBoxes = &m_boxes;
        // Browse always gets m_photos, so it scans the Photos folder without showing a picker.
        setup.pickFolder = [this](QWidget*, const QString&, const QString&) { return m_photos; };
        // Modal dialogs are never run. Only their kind is recorded, in call order, and tests
        // compare that whole list.
        setup.runDialog = [this](QDialog& dialog) {
            // The casts are tried in order, and any other dialog type is recorded as "other".
            if (dynamic_cast<CDLGScanResults*>(&dialog))
                m_dialogs << QStringLiteral("scan results");
            else if (dynamic_cast<CDLGUnpackResults*>(&dialog))
                m_dialogs << QStringLiteral("unpack results");
            else if (dynamic_cast<CPSDLGOptions*>(&dialog))
                m_dialogs << QStringLiteral("options");
            else
                m_dialogs << QStringLiteral("other");
            // Every dialog counts as dismissed and returns at once, so no test blocks on a modal
            // loop.
            return int(QDialog::Rejected);
        };
        // Signals emitted while the constructor runs come before these connections and are not
        // counted.
        auto dialog = std::make_unique<CMainDialog>(setup);
        QObject::connect(dialog.get(), &CMainDialog::scanEnded, [this] { ++m_scansEnded; });
        QObject::connect(dialog.get(), &CMainDialog::unpackEnded, [this] { ++m_unpacksEnded; });
        QObject::connect(dialog.get(), &CMainDialog::exitAccepted, [this] { ++m_exits; });
        // Shown, so the visibility checks in the exit and tray tests start from a visible window.
        dialog->show();
        return dialog;
    }

    // count archives of two photos each, in folders of their own.
    QStringList MakeArchives(int count)
    {
        // For example, MakeArchives(2) gives Photos/Album 1/Holiday 1.zip and Photos/Album
        // 2/Holiday 2.zip. Each holds IMG_n_a.jpg and IMG_n_b.jpg with the same JPEG bytes. The
        // paths come back in that order.
        QStringList paths;
        const QByteArray photo = MakePhotoData(QStringLiteral("jpg"));
        for (int i = 1; i <= count; ++i) {
            const QString folder = m_photos + QStringLiteral("/Album %1").arg(i);
            QDir().mkpath(folder);
            ZipBuilder zip;
            zip.File(QStringLiteral("IMG_%1_a.jpg").arg(i), photo);
            zip.File(QStringLiteral("IMG_%1_b.jpg").arg(i), photo);
            const QString path = folder + QStringLiteral("/Holiday %1.zip").arg(i);
            // A failed write is reported, but the loop goes on and the path is still returned.
            EXPECT_TRUE(zip.Write(path));
            paths << path;
        }
        return paths;
    }

    // Remembers the count before Browse, so it works for a second scan too. It returns false when
    // ProcessUntil does not see the counter rise.
    bool ScanPhotos(CMainDialog& dialog)
    {
        const int before = m_scansEnded;
        dialog.RunCommand(CMainDialog::kCommandBrowse);
        return ProcessUntil([&] { return m_scansEnded > before; });
    }

    // Returns eleven characters: the source box, the nine buttons in the order listed, then the
    // list. 'E' means enabled and '-' means disabled. Idle with rows gives "EEEE--EEEEE", where
    // only Pause and Stop are off.
    QString Enabled(CMainDialog& dialog)
    {
        QString text;
        text += dialog.SourceBox()->isEnabled() ? 'E' : '-';
        for (int command :
            { CMainDialog::kCommandBrowse, CMainDialog::kCommandScanMenu, CMainDialog::kCommandGo,
                CMainDialog::kCommandPause, CMainDialog::kCommandStop, CMainDialog::kCommandOptions,
                CMainDialog::kCommandAboutMenu, CMainDialog::kCommandHelp, CMainDialog::kCommandExit })
            text += dialog.Button(command)->isEnabled() ? 'E' : '-';
        text += dialog.List()->isEnabled() ? 'E' : '-';
        return text;
    }

    // Removed together with the fixture, which takes the settings and the archives with it.
    QTemporaryDir m_home;
    CXSettingsPaths m_paths;
    QString m_photos;
    // Shared by every dialog a test makes, so its History keeps growing across dialogs and across
    // loop passes.
    ScriptedMessageBoxService m_boxes;
    int m_scansEnded = 0;
    int m_unpacksEnded = 0;
    int m_exits = 0;
    // Kinds of dialogs asked for, filled by runDialog.
    QStringList m_dialogs;
};

// Three archives of two photos each should give three checked rows, each showing 2 photos.
TEST_F(MainDialogTest, BrowseScansTheFolderAndFillsTheRows)
{
    MakeArchives(3);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));

    CXArchiveListCtrl* list = dialog->List();
    // This is an ASSERT because the loop below reads rows 0 to 2.
    ASSERT_EQ(list->RowCount(), 3);
    QStringList names;
    for (int row = 0; row < 3; ++row) {
        names << list->CellText(row, CXArchiveListCtrl::kColumnName);
        EXPECT_EQ(list->CellText(row, CXArchiveListCtrl::kColumnPhotos), QStringLiteral("2"));
        EXPECT_TRUE(list->IsRowChecked(row));
    }
    // The names are sorted because the row order follows the list's sorting, not the order the
    // archives were made.
    names.sort();
    EXPECT_TRUE(names.at(0).contains(QStringLiteral("Holiday 1.zip"))) << names.join(',').toStdString();
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    // 3 archives × 2 photos gives the "6 Photos" below. The total size that follows depends on the
    // JPEG data, so only the start is compared.
    EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3"));
    EXPECT_TRUE(
        dialog->Status()->SecondText().startsWith(QStringLiteral("3 / 3 Archives Selected (6 Photos / ")))
        << dialog->Status()->SecondText().toStdString();
    EXPECT_EQ(dialog->SourceBox()->currentText(), m_photos);
    EXPECT_FALSE(dialog->IsScanning());
    // A scanned folder is added to the history of folders.
    EXPECT_TRUE(dialog->Settings().History().contains(m_photos));
    // Exactly one results dialog follows a scan.
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("scan results") });
}

// After kCommandShowRar no row is left, and the status counts the three hidden ZIPs. After
// kCommandShowZip the status names RAR archives, of which there are none.
TEST_F(MainDialogTest, TheFilterNamesTheHiddenArchivesAndKeepsTheWindowIdle)
{
    MakeArchives(3);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    dialog->RunCommand(CXArchiveListCtrl::kCommandShowRar);
    EXPECT_EQ(dialog->List()->RowCount(), 0);
    EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3 (3 ZIP Archives not shown)"));
    dialog->RunCommand(CXArchiveListCtrl::kCommandShowZip);
    EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3 (0 RAR Archives not shown)"));
    // Hiding rows did not uncheck them: all three are still checked.
    EXPECT_EQ(dialog->List()->CheckedRowCount(), 3);
    // The filter starts no run: only Pause and Stop are off.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("EEEE--EEEEE"));
}

// Deleting after each archive with a confirmation makes the run stop at a question, so the running
// and paused states can be inspected.
TEST_F(MainDialogTest, ControlsFollowTheRunState)
{
    MakeArchives(2);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    dialog->Settings().SetConfirmDeleteArchive(true);

    // box, Browse, Scan, Go, Pause, Stop, Options, About, Help, Exit, list
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("EEE---EEEEE"));

    // The end of the scan is a queued report: until events are processed the scan goes.
    dialog->OpenFolderFromCommandLine(m_photos);
    // The scan starts inside the call and reports its end through the event queue, so it is still
    // running here.
    ASSERT_TRUE(dialog->IsScanning());
    // During a scan only the Scan menu, About and Help are on.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("--E----EE--"));
    // Waits with == 1 rather than > before, because this test has had no earlier scan.
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    // With rows and no run, everything but Pause and Stop is on.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("EEEE--EEEEE"));

    // Deleting after each archive asks first; the question waits for the
    // window, so the run is still working while the test looks.
    dialog->RunCommand(CMainDialog::kCommandGo);
    // Go starts the unpack at once, and it then waits at the delete question.
    ASSERT_TRUE(dialog->IsUnpacking());
    // While unpacking, Pause, Stop, About, Help and the list are on, and so is nothing else.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("----EE-EE-E"));
    dialog->RunCommand(CMainDialog::kCommandPause);
    ASSERT_TRUE(dialog->IsUnpackPaused());
    // Paused: Go comes back on, now as Resume, and Pause goes off.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("---E-E-EE-E"));
    EXPECT_EQ(dialog->Button(CMainDialog::kCommandGo)->Tip(), QStringLiteral("Resume Processing"));

    // Stop answered No leaves a paused run paused.
    m_boxes.ScriptYesNo(false);
    dialog->RunCommand(CMainDialog::kCommandStop);
    EXPECT_TRUE(dialog->IsUnpacking());
    EXPECT_TRUE(dialog->IsUnpackPaused());
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("---E-E-EE-E"));

    // Stop of a paused run, answered Yes: the worker is let go and the run
    // ends as cancelled without hanging.
    m_boxes.ScriptYesNo(true);
    dialog->RunCommand(CMainDialog::kCommandStop);
    // Stopping a paused run emits unpackEnded inside the call, with no events processed.
    EXPECT_EQ(m_unpacksEnded, 1);
    EXPECT_FALSE(dialog->IsUnpacking());
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    ASSERT_FALSE(m_boxes.History().isEmpty());
    EXPECT_EQ(m_boxes.History().last().text,
        QStringLiteral("Are you sure you want to cancel the unpacking operation?"));
    EXPECT_EQ(dialog->Button(CMainDialog::kCommandGo)->Tip(), QStringLiteral("Start Processing"));
    // A cancelled run shows no results.
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("scan results") });
}

// One of three archives is left unchecked. Go unpacks the other two, and afterwards every row is
// unchecked.
TEST_F(MainDialogTest, GoUnpacksTheCheckedRowsAndUnchecksThem)
{
    const QStringList archives = MakeArchives(3);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    dialog->List()->SetRowChecked(0, false);
    // The catalogue index of row 0 is kept, because row order and catalogue order can differ.
    const int unchecked = dialog->List()->GetRowValue(0);

    dialog->RunCommand(CMainDialog::kCommandGo);
    // Right after Go, the selection holds the two checked archives.
    ASSERT_EQ(dialog->Selection().size(), 2u);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    EXPECT_EQ(dialog->List()->RowCount(), 3);
    // Rows that were processed are unchecked by the run. The row that was never checked stays
    // unchecked too, which makes 0.
    EXPECT_EQ(dialog->List()->CheckedRowCount(), 0);
    int extracted = 0;
    for (int index = 0; index < dialog->Catalogue().GetCount(); ++index) {
        const QString folder = QFileInfo(dialog->Catalogue().GetAt(index)->GetPath()).absolutePath();
        // Counts the JPEGs and subfolders beside each archive, since the photos may land loose or
        // in a folder. Each archive has its own Album folder, so every count belongs to one
        // archive.
        const int photos = int(QDir(folder).entryList({ QStringLiteral("*.jpg") }, QDir::Files).size())
            + int(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        // Only the archive that was left unchecked may have nothing beside it.
        if (photos > 0)
            ++extracted;
        else
            EXPECT_EQ(index, unchecked);
    }
    EXPECT_EQ(extracted, 2);
    // The rows of the processed archives say what became of them.
    for (int row = 0; row < dialog->List()->RowCount(); ++row) {
        const int index = dialog->List()->GetRowValue(row);
        const QString path = dialog->Catalogue().GetAt(index)->GetPath();
        // A processed row's tooltip is its path plus "\nLast unpack: extracted". The row that was
        // skipped shows only its path.
        EXPECT_EQ(dialog->List()->topLevelItem(row)->toolTip(0),
            index == unchecked ? path : path + QStringLiteral("\nLast unpack: extracted"));
    }
    EXPECT_EQ(m_dialogs, (QStringList { QStringLiteral("scan results"), QStringLiteral("unpack results") }));
    EXPECT_TRUE(dialog->Status()->Text().startsWith(QStringLiteral("Photo Archives Found: 3")));
}

// With Yes to All for the delete question, every archive is deleted and its row removed.
TEST_F(MainDialogTest, DeletingAfterEachArchiveTakesTheRowsOut)
{
    const QStringList archives = MakeArchives(3);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    // One scripted answer covers all three archives.
    m_boxes.ScriptDelete(kDeleteYesToAll);

    dialog->RunCommand(CMainDialog::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    EXPECT_EQ(dialog->List()->RowCount(), 0);
    for (const QString& path : archives)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

// Seven archives deleted after all of them: one question lists four archives and counts the other
// 7 − 4 = 3.
TEST_F(MainDialogTest, DeletionAfterAllArchivesAsksAboutFourAndCountsTheOthers)
{
    const QStringList archives = MakeArchives(7);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterAll);
    ASSERT_TRUE(ScanPhotos(*dialog));
    m_boxes.ScriptYesNo(true);

    dialog->RunCommand(CMainDialog::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    // A single question covers the whole batch.
    ASSERT_EQ(m_boxes.History().size(), 1);
    const QString question = m_boxes.History().first().text;
    EXPECT_TRUE(
        question.startsWith(QStringLiteral("Are you sure you want to delete the following 4 Archives?\n\n")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("..and 3 others (total of 7 archives).")))
        << question.toStdString();
    EXPECT_EQ(dialog->List()->RowCount(), 0);
    for (const QString& path : archives)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

// When the Trash cannot take an archive, the user hears why, the archive
// stays where it was and so does its row - after each archive or after all.
TEST_F(MainDialogTest, AFailedMoveToTheTrashShowsWhyAndKeepsTheRow)
{
    // The Trash lives under the XDG data folder. Putting a plain file at that path means the Trash
    // folder cannot be made.
    const QString dataFolder = qEnvironmentVariable("XDG_DATA_HOME");
    // Both passes, with DeleteWhen values 0 and 1, must keep the archives and report why.
    for (const int when : { 0, 1 }) {
        // Failures are labelled with the value of when.
        SCOPED_TRACE(when);
        // Clears the previous pass's archives, so each pass sees only its own two.
        QDir(m_photos).removeRecursively();
        const QStringList archives = MakeArchives(2);
        QDir(dataFolder).removeRecursively();
        ASSERT_TRUE(WriteBytesToFile(dataFolder, "a file where the data folder belongs"));
        auto dialog = MakeDialog();
        dialog->Settings().SetAfterExtraction(AfterExtractionAction::MoveToTrash);
        dialog->Settings().SetWhenToDelete(DeleteWhen(when));
        ASSERT_TRUE(ScanPhotos(*dialog));
        // Both answers are scripted because which question is asked depends on when.
        m_boxes.ScriptDelete(kDeleteYesToAll);
        m_boxes.ScriptYesNo(true);
        // The fixture lives across both passes, so the counter is reset for each.
        m_unpacksEnded = 0;

        dialog->RunCommand(CMainDialog::kCommandGo);
        ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
        // The blocking file is removed as soon as the run ends, before any check can stop the
        // pass.
        QFile::remove(dataFolder);

        // Both archives and both rows stay where they were.
        EXPECT_EQ(dialog->List()->RowCount(), 2);
        for (const QString& path : archives)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        QStringList notices;
        // Only notices are collected; the questions are skipped.
        for (const auto& shown : m_boxes.History()) {
            if (shown.kind == ScriptedMessageBoxService::Kind::Notice)
                notices << shown.text;
        }
        ASSERT_FALSE(notices.isEmpty());
        // The notice names the full archive path, then a blank line, then the reason it was kept.
        EXPECT_TRUE(notices.join('\n').contains(archives.first()
            + "\n\nKept: Holiday 1.zip cannot be moved to "
              "the Trash: The Trash folder cannot be made."))
            << notices.join('\n').toStdString();
    }
}

// Cancel in the first delete question ends the run by itself, with no Stop question.
TEST_F(MainDialogTest, ARunThatGivesUpByItselfEndsWithoutTheStopQuestion)
{
    const QStringList archives = MakeArchives(3);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    // Cancel in the deletion question makes the run stop itself.
    m_boxes.ScriptDelete(kDeleteCancel);

    dialog->RunCommand(CMainDialog::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    // The only box shown is that delete question.
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).kind, ScriptedMessageBoxService::Kind::Delete);
    // It was asked while two more archives were still to come.
    EXPECT_TRUE(m_boxes.History().at(0).moreToCome);
    EXPECT_FALSE(dialog->IsUnpacking());
    // Nothing was deleted: all rows and files remain.
    EXPECT_EQ(dialog->List()->RowCount(), 3);
    for (const QString& path : archives)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // Ended as cancelled: no results.
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("scan results") });
}

// When one archive claims 2^62 bytes of photos, Go shows a notice and starts no run.
TEST_F(MainDialogTest, GoRefusesWhenThePhotosCannotFit)
{
    const QStringList archives = MakeArchives(2);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    // More than any disk holds.
    dialog->Catalogue().GetAt(0)->SetPhotoBytes(quint64(1) << 62);

    dialog->RunCommand(CMainDialog::kCommandGo);
    EXPECT_FALSE(dialog->IsUnpacking());
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).kind, ScriptedMessageBoxService::Kind::Notice);
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    EXPECT_EQ(m_unpacksEnded, 0);
    // The refusal leaves both rows checked.
    EXPECT_EQ(dialog->List()->CheckedRowCount(), 2);
}

// Here the space shortage shows up only during the run. The run ends with a notice and asks no
// cancel question.
TEST_F(MainDialogTest, ARunOutOfSpaceEndsAsAbortedWithoutAsking)
{
    const QStringList archives = MakeArchives(2);
    auto dialog = MakeDialog();
    // Moving to the Trash after each archive: Go itself does not check the space.
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::MoveToTrash);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    // Every archive is made too large, so the first one the run reaches already fails.
    for (int index = 0; index < dialog->Catalogue().GetCount(); ++index)
        dialog->Catalogue().GetAt(index)->SetPhotoBytes(quint64(1) << 62);

    dialog->RunCommand(CMainDialog::kCommandGo);
    ASSERT_TRUE(dialog->IsUnpacking());
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    // The free-space notice, and no question whether to cancel.
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).kind, ScriptedMessageBoxService::Kind::Notice);
    EXPECT_FALSE(dialog->IsUnpacking());
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    for (const QString& path : archives)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // An aborted run shows no unpack results dialog.
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("scan results") });
}

// Options open their dialog when idle. While a scan runs, the tray's Options, About and Exit do
// nothing.
TEST_F(MainDialogTest, OptionsOpenTheSheetOnlyWhenIdle)
{
    MakeArchives(1);
    auto dialog = MakeDialog();
    dialog->RunCommand(CMainDialog::kCommandOptions);
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("options") });

    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    dialog->RunCommand(CMainDialog::kCommandTrayOptions);
    dialog->RunCommand(CMainDialog::kCommandTrayAbout);
    dialog->RunCommand(CMainDialog::kCommandTrayExit);
    // Still only the first options dialog.
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("options") });
    // No box either: the tray's Exit did not even ask.
    EXPECT_TRUE(m_boxes.History().isEmpty());
    // The tray menu's Options entry is off during the scan and comes back when it ends.
    EXPECT_FALSE(dialog->Tray().MenuAction(CXSysTray::kCommandOptions)->isEnabled());
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    EXPECT_TRUE(dialog->Tray().MenuAction(CXSysTray::kCommandOptions)->isEnabled());
}

// A No to the stop question lets the scan finish with all three rows. A Yes ends the scan at once
// and discards what it found.
TEST_F(MainDialogTest, StopScanAnsweredNoGoesOnAndYesDiscards)
{
    MakeArchives(3);
    auto dialog = MakeDialog();

    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    m_boxes.ScriptYesNo(false);
    dialog->RunCommand(CMainDialog::kCommandStopScan);
    // Answered No: the scan still runs.
    EXPECT_TRUE(dialog->IsScanning());
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    EXPECT_EQ(dialog->List()->RowCount(), 3);

    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    m_boxes.ScriptYesNo(true);
    dialog->RunCommand(CMainDialog::kCommandStopScan);
    // The Yes ends the scan inside the call: the count rises to 2 without any events being
    // processed.
    EXPECT_EQ(m_scansEnded, 2);
    // The discarded scan adds no results dialog to the first one.
    EXPECT_EQ(m_dialogs.size(), 1);
    EXPECT_FALSE(dialog->IsScanning());
    EXPECT_EQ(dialog->List()->RowCount(), 0);
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    // The status text is cleared.
    EXPECT_TRUE(dialog->Status()->Text().isEmpty());
    // A report the stopped worker had queued changes nothing afterwards.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_scansEnded, 2);
    EXPECT_EQ(dialog->List()->RowCount(), 0);

    // One question for each stop: the No and the Yes.
    ASSERT_EQ(m_boxes.History().size(), 2);
    EXPECT_EQ(m_boxes.History().at(0).text,
        QStringLiteral("Are you sure you want to cancel and discard the scanning results?"));
    EXPECT_TRUE(m_boxes.History().at(0).offeredDontAskAgain);
}

// A No with "don't ask again" keeps the window open, turns off the exit question and saves that
// setting. The next Exit then quits without asking.
TEST_F(MainDialogTest, ExitWithDontAskAgainAsksNoMore)
{
    auto dialog = MakeDialog();
    m_boxes.ScriptYesNo(false, true);
    dialog->RunCommand(CMainDialog::kCommandExit);
    EXPECT_EQ(m_exits, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Settings().ConfirmExit());
    {
        // Reading the settings back from disk shows the choice was saved, not only held in memory.
        CXSettings stored(m_paths, CXSettings::Access::ReadOnly);
        stored.Load();
        EXPECT_FALSE(stored.ConfirmExit());
    }

    dialog->RunCommand(CMainDialog::kCommandExit);
    EXPECT_EQ(m_exits, 1);
    // The second Exit added no question to the history.
    EXPECT_EQ(m_boxes.History().size(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

// Escape and closing the window both go through Exit. A No keeps the window open, and during a
// scan closing does nothing at all.
TEST_F(MainDialogTest, EscapeAndCloseRunExitAndKeepTheWindowWhenRefused)
{
    auto dialog = MakeDialog();
    m_boxes.ScriptYesNo(false);
    // The Escape key event is sent straight to the dialog.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &escape);
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).text, QStringLiteral("Are you sure you want to Exit?"));
    EXPECT_TRUE(dialog->isVisible());

    m_boxes.ScriptYesNo(false);
    dialog->close();
    EXPECT_EQ(m_boxes.History().size(), 2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_exits, 0);

    // While a run goes Exit does nothing at all.
    MakeArchives(1);
    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    dialog->close();
    // During the scan no question was asked and the window stayed open.
    EXPECT_EQ(m_boxes.History().size(), 2);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));

    m_boxes.ScriptYesNo(true);
    // Once the scan is over, a Yes lets the close go through.
    dialog->close();
    EXPECT_EQ(m_exits, 1);
}

// With minimise-to-tray on, minimising hides the window and shows the tray icon. Tray Show
// reverses both.
TEST_F(MainDialogTest, MinimisingToTheTrayAndBack)
{
    auto dialog = MakeDialog();
    dialog->Settings().SetMinimizeToTray(true);
    dialog->MinimizeWindow();
    EXPECT_TRUE(dialog->IsHiddenInTray());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->Tray().IsShown());

    // Exit with MinimizeOnExit only hides the window again.
    dialog->RunCommand(CMainDialog::kCommandTrayShow);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsHiddenInTray());
    EXPECT_FALSE(dialog->Tray().IsShown());
    dialog->Settings().SetMinimizeOnExit(true);
    // With MinimizeOnExit on, Exit hides the window to the tray and asks nothing.
    dialog->RunCommand(CMainDialog::kCommandExit);
    EXPECT_TRUE(dialog->IsHiddenInTray());
    EXPECT_TRUE(m_boxes.History().isEmpty());

    // A double click on the icon brings the window back.
    dialog->Tray().Backend(CXSysTray::kIconId)->onClick(TrayClick::LeftDoubleClick);
    // The visibility check follows one pass of the event loop after the click.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_exits, 0);

    // The tray's Exit is not affected by MinimizeOnExit.
    m_boxes.ScriptYesNo(true);
    // The tray's Exit still asks and quits, even with MinimizeOnExit on.
    dialog->RunCommand(CMainDialog::kCommandTrayExit);
    EXPECT_EQ(m_exits, 1);
}

// The saved size comes from settings written before the dialog exists. Exiting while maximised
// must not overwrite it with the maximised size.
TEST_F(MainDialogTest, ClosingWhileMaximisedKeepsTheStoredSize)
{
    {
        CXSettings settings(m_paths);
        settings.StartUp();
        settings.SetWindowWidth(1001);
        settings.SetWindowHeight(702);
        // The exit question is turned off, so Exit quits without a scripted answer.
        settings.SetConfirmExit(false);
        settings.Save();
    }
    auto dialog = MakeDialog();
    // The window opens at the stored size.
    EXPECT_EQ(dialog->size(), QSize(1001, 702));
    dialog->showMaximized();
    ASSERT_TRUE(dialog->isMaximized());
    dialog->RunCommand(CMainDialog::kCommandExit);
    ASSERT_EQ(m_exits, 1);
    CXSettings stored(m_paths, CXSettings::Access::ReadOnly);
    stored.Load();
    EXPECT_EQ(stored.WindowWidth(), 1001);
    EXPECT_EQ(stored.WindowHeight(), 702);
    // The last location saved is the dialog's source folder.
    EXPECT_EQ(stored.LastLocationPath(), dialog->SourceFolder());
}

// A command line from a later start opens its folder only when the window is idle. A folder that
// does not exist gives a notice and changes nothing.
TEST_F(MainDialogTest, ALaterStartsFolderIsScannedOnlyWhenIdle)
{
    MakeArchives(2);
    auto dialog = MakeDialog();
    // The folder is quoted, so the space in its path is kept.
    dialog->OnAnotherStart(QStringLiteral("pictrove \"%1\"").arg(m_photos));
    ASSERT_TRUE(dialog->IsScanning());
    EXPECT_EQ(dialog->SourceFolder(), m_photos);
    // A busy window only comes to the front.
    dialog->OnAnotherStart(QStringLiteral("pictrove /"));
    // While the scan runs, the second start's folder is ignored.
    EXPECT_EQ(dialog->SourceFolder(), m_photos);
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    EXPECT_EQ(dialog->List()->RowCount(), 2);
    EXPECT_TRUE(m_boxes.History().isEmpty());

    // A folder that does not exist is named in a notice and changes nothing.
    const QString missing = m_home.filePath(QStringLiteral("No Such Folder"));
    dialog->OnAnotherStart(QStringLiteral("pictrove \"%1\"").arg(missing));
    EXPECT_FALSE(dialog->IsScanning());
    EXPECT_EQ(dialog->SourceFolder(), m_photos);
    ASSERT_EQ(m_boxes.History().size(), 1);
    // The notice names the missing folder.
    EXPECT_TRUE(m_boxes.History().at(0).text.contains(missing));
    EXPECT_EQ(dialog->List()->RowCount(), 2);
}

// Renders the window idle, while a scan is paused and while an unpack run is
// paused, into PICTROVE_SNAPSHOT_DIR, for a person to look at.
TEST_F(MainDialogTest, SnapshotsOfTheWindow)
{
    // Skipped unless the variable is set, so normal runs write no images.
    const QString folder = qEnvironmentVariable("PICTROVE_SNAPSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set PICTROVE_SNAPSHOT_DIR to render snapshots";
    QDir().mkpath(folder);
    // Twelve archives fill the list for the picture.
    MakeArchives(12);
    auto dialog = MakeDialog();
    dialog->resize(1100, 680);
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    dialog->List()->SetRowChecked(1, false);
    // Called after the uncheck, so the idle picture shows the counts and buttons for eleven
    // checked rows.
    dialog->UpdateControls();
    dialog->grab().save(folder + QStringLiteral("/main-idle.png"));

    dialog->RunCommand(CMainDialog::kCommandGo);
    // Pauses right after Go, while the run waits at the delete question.
    dialog->RunCommand(CMainDialog::kCommandPause);
    // Ten passes of the event loop let the paused state reach the screen before the grab.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    dialog->grab().save(folder + QStringLiteral("/main-paused.png"));
    m_boxes.ScriptYesNo(true);
    // Stopping the run, with Yes scripted, leaves the window idle for the menu pictures.
    dialog->RunCommand(CMainDialog::kCommandStop);
    std::unique_ptr<QMenu> menu = dialog->BuildScanMenu();
    menu->adjustSize();
    menu->grab().save(folder + QStringLiteral("/scan-menu.png"));
    menu = dialog->BuildAboutMenu();
    menu->adjustSize();
    menu->grab().save(folder + QStringLiteral("/about-menu.png"));
}

// HandOverCommandLine makes a relative folder absolute against the given working folder and drops
// other arguments. FolderFromCommandLine reads the folder back, with its quotes intact.
TEST(StartCommandLine, RelativeFoldersAreMadeAbsoluteAndSurviveTheHandOver)
{
    const QString line = HandOverCommandLine(
        { QStringLiteral("pictrove"), QStringLiteral("--x"), QStringLiteral("My \"Best\" Photos") },
        QStringLiteral("/home/ann/Pictures"));
    // The options argument is gone, and the quotes inside the folder name come back unchanged.
    EXPECT_EQ(FolderFromCommandLine(line), QStringLiteral("/home/ann/Pictures/My \"Best\" Photos"));
    // A line with only the program name holds no folder and gives an empty string.
    EXPECT_EQ(FolderFromCommandLine(QStringLiteral("pictrove")), QString());
    EXPECT_EQ(FolderFromCommandLine(QStringLiteral("/usr/bin/pictrove /srv/photos")),
        QStringLiteral("/srv/photos"));
    // "../b" against "/a/c" resolves to "/a/b".
    EXPECT_EQ(
        HandOverCommandLine({ QStringLiteral("pictrove"), QStringLiteral("../b") }, QStringLiteral("/a/c")),
        QStringLiteral("pictrove /a/b"));
}

} // namespace
