// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"
#include "controls/imagebutton.h"
#include "controls/statusline.h"
#include "fixtures/gui/scriptedmessageboxes.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/startcommandline.h"
#include "mainwindowtesthelpers.h"
#include "options/optionsdialog.h"
#include "reports/gui/scanresultsdialog.h"
#include "reports/gui/unpackresultsdialog.h"
#include "shell/trayicon.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/zipbuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture drives a MainWindow with scripted message boxes. It records each modal dialog's kind
// in m_dialogs instead of showing it, and counts scanEnded, unpackEnded and exitAccepted.
class MainWindowTest : public WindowTestBase
{
protected:
    std::unique_ptr<MainWindow> MakeDialog()
    {
        MainWindow::Setup setup = TestWindowSetup(m_paths, &m_boxes, m_photos);
        // Each dialog is classified by its dynamic type and recorded, and none is shown. All
        // return Rejected except the unpack results when Undo is requested.
        setup.runDialog = [this](QDialog& dialog) {
            if (dynamic_cast<ScanResultsDialog*>(&dialog))
                m_dialogs << QStringLiteral("scan results");
            else if (auto* results = dynamic_cast<UnpackResultsDialog*>(&dialog)) {
                m_dialogs << QStringLiteral("unpack results");
                // With m_pressUndo set and the results offering the undoRun button, the dialog
                // returns kUndoRequested as if Undo had been pressed. The details are then not
                // recorded.
                if (m_pressUndo && results->findChild<QPushButton*>(QStringLiteral("undoRun")))
                    return UnpackResultsDialog::kUndoRequested;
                // m_unpackDetails holds only the latest results; each row is stored as column
                // 0|column 1|column 2.
                m_unpackDetails.clear();
                const QTableWidget* details = results->DetailsList();
                for (int row = 0; row < details->rowCount(); ++row)
                    m_unpackDetails << details->item(row, 0)->text() + '|' + details->item(row, 1)->text()
                            + '|' + details->item(row, 2)->text();
            } else if (dynamic_cast<OptionsDialog*>(&dialog))
                m_dialogs << QStringLiteral("options");
            else
                m_dialogs << QStringLiteral("other");
            return int(QDialog::Rejected);
        };
        auto dialog = std::make_unique<MainWindow>(setup);
        // Each counter grows once per signal, so a test can wait for the n-th scan or run with
        // ProcessUntil.
        QObject::connect(dialog.get(), &MainWindow::scanEnded, [this] { ++m_scansEnded; });
        QObject::connect(dialog.get(), &MainWindow::unpackEnded, [this] { ++m_unpacksEnded; });
        QObject::connect(dialog.get(), &MainWindow::exitAccepted, [this] { ++m_exits; });
        dialog->show();
        return dialog;
    }

    // Browse goes through the test setup built around m_photos and starts a scan of that folder.
    // The result is true once a new scanEnded arrives within ProcessUntil's wait.
    bool ScanPhotos(MainWindow& dialog)
    {
        const int before = m_scansEnded;
        dialog.RunCommand(MainWindow::kCommandBrowse);
        return ProcessUntil([&] { return m_scansEnded > before; });
    }

    // Every row is still there, says its archive was deleted and has no check box.
    static void ExpectAllRowsDeleted(MainWindow& dialog, int rows)
    {
        // Checking each row is attempted on purpose: a deleted archive's row must refuse the
        // check. With nothing checked, Go must be greyed.
        ASSERT_EQ(dialog.List()->RowCount(), rows);
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(
                dialog.List()->CellText(row, ArchiveListView::kColumnResult), QStringLiteral("Deleted"));
            EXPECT_FALSE(dialog.List()->IsRowCheckable(row));
            dialog.List()->SetRowChecked(row, true);
            EXPECT_FALSE(dialog.List()->IsRowChecked(row));
        }
        EXPECT_FALSE(dialog.Button(MainWindow::kCommandGo)->isEnabled());
    }

    // Builds an 11-character string: the source box, nine buttons in the order listed, then the
    // list, with E for enabled and - for greyed. For example, "EEE---EEEEE" is the idle window
    // with an empty list: box, Browse and Scan are on, Go, Pause and Stop are greyed, and the rest
    // are on.
    QString Enabled(MainWindow& dialog)
    {
        QString text;
        text += dialog.SourceBox()->isEnabled() ? 'E' : '-';
        for (int command : { MainWindow::kCommandBrowse, MainWindow::kCommandScanMenu, MainWindow::kCommandGo,
                 MainWindow::kCommandPause, MainWindow::kCommandStop, MainWindow::kCommandOptions,
                 MainWindow::kCommandAboutMenu, MainWindow::kCommandHelp, MainWindow::kCommandExit })
            text += dialog.Button(command)->isEnabled() ? 'E' : '-';
        text += dialog.List()->isEnabled() ? 'E' : '-';
        return text;
    }

    ScriptedMessageBoxService m_boxes;
    int m_scansEnded = 0;
    int m_unpacksEnded = 0;
    int m_exits = 0;
    // The unpack results are closed with "Undo This Run..." when it is there.
    bool m_pressUndo = false;
    QStringList m_dialogs;
    // "archive|photo|reason" of each row of the last unpack results' details.
    QStringList m_unpackDetails;
};

TEST_F(MainWindowTest, BrowseScansTheFolderAndFillsTheRows)
{
    // Three archives of two photos each give three rows showing 2 photos, all checked, and 6
    // photos in the selection line.
    MakeArchives(3);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));

    ArchiveListView* list = dialog->List();
    ASSERT_EQ(list->RowCount(), 3);
    QStringList names;
    for (int row = 0; row < 3; ++row) {
        names << list->CellText(row, ArchiveListView::kColumnName);
        EXPECT_EQ(list->CellText(row, ArchiveListView::kColumnPhotos), QStringLiteral("2"));
        EXPECT_TRUE(list->IsRowChecked(row));
    }
    // Row order follows the list's sorting, so the names are sorted before the first is checked.
    names.sort();
    EXPECT_TRUE(names.at(0).contains(QStringLiteral("Holiday 1.zip"))) << names.join(',').toStdString();
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3"));
    EXPECT_TRUE(
        dialog->Status()->SecondText().startsWith(QStringLiteral("3 / 3 Archives Selected (6 Photos / ")))
        << dialog->Status()->SecondText().toStdString();
    EXPECT_EQ(dialog->SourceBox()->currentText(), m_photos);
    EXPECT_FALSE(dialog->IsScanning());
    EXPECT_TRUE(dialog->Settings().History().contains(m_photos));
    // A finished scan shows its results dialog once, and the folder is added to the stored
    // history.
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("scan results") });
}

TEST_F(MainWindowTest, TheFilterNamesTheHiddenArchivesAndKeepsTheWindowIdle)
{
    MakeArchives(3);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    // Showing only RAR archives hides all three ZIP rows, and the status line counts them.
    // Switching to ZIP reports no hidden RAR archives, and the three rows are still checked after
    // being hidden.
    dialog->RunCommand(ArchiveListView::kCommandShowRar);
    EXPECT_EQ(dialog->List()->RowCount(), 0);
    EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3 (3 ZIP Archives not shown)"));
    dialog->RunCommand(ArchiveListView::kCommandShowZip);
    EXPECT_EQ(dialog->Status()->Text(), QStringLiteral("Photo Archives Found: 3 (0 RAR Archives not shown)"));
    EXPECT_EQ(dialog->List()->CheckedRowCount(), 3);
    // Filtering leaves the window idle: the states match those after a scan with checked rows.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("EEEE--EEEEE"));
}

TEST_F(MainWindowTest, ControlsFollowTheRunState)
{
    MakeArchives(2);
    auto dialog = MakeDialog();
    // Deleting after each archive with confirmation means the run stops at a question, which keeps
    // it observable mid-run.
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    dialog->Settings().SetConfirmDeleteArchive(true);

    // box, Browse, Scan, Go, Pause, Stop, Options, About, Help, Exit, list
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("EEE---EEEEE"));

    // The end of the scan is a queued report: until events are processed the scan goes.
    dialog->OpenFolderFromCommandLine(m_photos);
    // Opening a folder starts the scan at once. Only the Scan menu button, About, Help and Exit
    // stay enabled, and the box and list are greyed.
    ASSERT_TRUE(dialog->IsScanning());
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("--E----EEE-"));
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    // After the scan, Go is enabled because the new rows are checked.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("EEEE--EEEEE"));

    // Deleting after each archive asks first; the question waits for the
    // window, so the run is still working while the test looks.
    dialog->RunCommand(MainWindow::kCommandGo);
    // The run waits at the deletion question for the window, so it is still unpacking here without
    // any events processed.
    ASSERT_TRUE(dialog->IsUnpacking());
    // While unpacking, Pause and Stop come on and Browse, Scan, Go and Options go grey.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("----EE-EEEE"));
    dialog->RunCommand(MainWindow::kCommandPause);
    ASSERT_TRUE(dialog->IsUnpackPaused());
    // Once paused, Go is enabled again as Resume and Pause is greyed.
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("---E-E-EEEE"));
    EXPECT_EQ(dialog->Button(MainWindow::kCommandGo)->Tip(), QStringLiteral("Resume Processing"));

    // Stop answered No leaves a paused run paused.
    m_boxes.ScriptYesNo(false);
    // The scripted No keeps the run, and the window's states are unchanged.
    dialog->RunCommand(MainWindow::kCommandStop);
    EXPECT_TRUE(dialog->IsUnpacking());
    EXPECT_TRUE(dialog->IsUnpackPaused());
    EXPECT_EQ(Enabled(*dialog), QStringLiteral("---E-E-EEEE"));

    // Stop of a paused run, answered Yes: the worker is let go and the run
    // ends as cancelled without hanging.
    m_boxes.ScriptYesNo(true);
    // Yes ends the paused run inside RunCommand: unpackEnded has already fired without any events
    // processed, and the Go button's tip returns to Start Processing.
    dialog->RunCommand(MainWindow::kCommandStop);
    EXPECT_EQ(m_unpacksEnded, 1);
    EXPECT_FALSE(dialog->IsUnpacking());
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    ASSERT_FALSE(m_boxes.History().isEmpty());
    EXPECT_EQ(m_boxes.History().last().text,
        QStringLiteral("Are you sure you want to cancel the unpacking operation?"));
    EXPECT_EQ(dialog->Button(MainWindow::kCommandGo)->Tip(), QStringLiteral("Start Processing"));
    // A stopped run shows its results too.
    EXPECT_EQ(m_dialogs, (QStringList { QStringLiteral("scan results"), QStringLiteral("unpack results") }));
}

// Every command's action, greyed where the command cannot run, in the order
// buttons | Scan menu | About menu | tray menu.
QString CommandStates(MainWindow& dialog)
{
    // Groups are joined with '|', one character per command as in Enabled. For example, the idle
    // "EE---EEEE|E---E|EEEE|EEEE" has only Start Scan and Undo Last Run enabled in the Scan menu.
    const QList<QList<int>> groups = {
        { MainWindow::kCommandBrowse, MainWindow::kCommandScanMenu, MainWindow::kCommandGo,
            MainWindow::kCommandPause, MainWindow::kCommandStop, MainWindow::kCommandOptions,
            MainWindow::kCommandAboutMenu, MainWindow::kCommandHelp, MainWindow::kCommandExit },
        { MainWindow::kCommandStartScan, MainWindow::kCommandPauseScan, MainWindow::kCommandStopScan,
            MainWindow::kCommandClearList, MainWindow::kCommandUndoLastRun },
        { MainWindow::kCommandAbout, MainWindow::kCommandHomePage, MainWindow::kCommandSupport,
            MainWindow::kCommandCheckUpdates },
        { MainWindow::kCommandTrayShow, MainWindow::kCommandTrayOptions, MainWindow::kCommandTrayAbout,
            MainWindow::kCommandTrayExit },
    };
    // The Scan menu's states are brought up to date when it is shown.
    dialog.BuildScanMenu();
    // BuildScanMenu, called just above only to bring the states up to date, has its returned menu
    // dropped at once.
    QStringList texts;
    for (const QList<int>& group : groups) {
        QString text;
        for (const int command : group) {
            QAction* action = dialog.Action(command);
            // A missing action returns a message naming the command, so the caller's comparison
            // fails and shows it.
            if (!action)
                return QStringLiteral("no action for %1").arg(command);
            // Each action's data holds its own command number, which is what RunCommand and the
            // menus are matched on.
            EXPECT_EQ(action->data().toInt(), command);
            text += action->isEnabled() ? 'E' : '-';
        }
        texts << text;
    }
    // The buttons and the tray menu show the same actions.
    for (const int command : groups.at(0))
        EXPECT_EQ(dialog.Button(command)->isEnabled(), dialog.Action(command)->isEnabled()) << command;
    // The tray menu holds six actions; only the first (Show) and the last (Exit) are checked to be
    // the window's own actions.
    const QList<QAction*> tray = dialog.Tray().Menu()->actions();
    EXPECT_EQ(tray.size(), 6);
    if (tray.size() == 6) {
        EXPECT_EQ(tray.at(0), dialog.Action(MainWindow::kCommandTrayShow));
        EXPECT_EQ(tray.at(5), dialog.Action(MainWindow::kCommandTrayExit));
    }
    return texts.join('|');
}

TEST_F(MainWindowTest, EveryCommandIsAnActionGreyedWhereItCannotRun)
{
    MakeArchives(2);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    dialog->Settings().SetConfirmDeleteArchive(true);
    // The idle window with no rows: the source box's group is absent here, and Go, Pause and Stop
    // are greyed.
    EXPECT_EQ(CommandStates(*dialog), QStringLiteral("EE---EEEE|E---E|EEEE|EEEE"));

    // Idle with checked rows.
    dialog->Button(MainWindow::kCommandBrowse)->click();
    // Clicking the button triggers its action, which starts the scan at once.
    ASSERT_TRUE(dialog->IsScanning()) << "the button triggers its action";
    // During a scan the Scan menu offers Pause and Stop Scan, and the tray offers only Show.
    EXPECT_EQ(CommandStates(*dialog), QStringLiteral("-E----EEE|-EE--|EEEE|E---"));
    // Escape during the scan is Stop Scan, with its question (No: it goes on).
    m_boxes.ScriptYesNo(false);
    // Escape during a scan asks the Stop Scan question; the scripted No lets the scan finish
    // normally.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.get(), &escape);
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).text,
        QStringLiteral("Are you sure you want to cancel and discard the scanning results?"));
    EXPECT_TRUE(dialog->IsScanning());
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    // After a scan with checked rows, Go and Clear List are enabled.
    EXPECT_EQ(CommandStates(*dialog), QStringLiteral("EEE--EEEE|E--EE|EEEE|EEEE"));

    // Unpacking: the deletion question waits for the window, so the run
    // still works while the test looks.
    dialog->Action(MainWindow::kCommandGo)->trigger();
    // Triggering the action works like the button: the run starts and waits at the deletion
    // question.
    ASSERT_TRUE(dialog->IsUnpacking());
    EXPECT_EQ(CommandStates(*dialog), QStringLiteral("---EE-EEE|E----|EEEE|E---"));
    dialog->Button(MainWindow::kCommandPause)->click();
    ASSERT_TRUE(dialog->IsUnpackPaused());
    EXPECT_EQ(CommandStates(*dialog), QStringLiteral("--E-E-EEE|E----|EEEE|E---"));

    // A greyed action does nothing when triggered; the command run by its
    // number (the keys, the close button) still checks the state itself.
    dialog->Action(MainWindow::kCommandTrayExit)->trigger();
    // Triggering a greyed action does nothing. Running a greyed command by number is refused by
    // the window itself: no box appears and no Options dialog is recorded.
    dialog->RunCommand(MainWindow::kCommandTrayOptions);
    EXPECT_TRUE(dialog->IsUnpacking());
    EXPECT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("scan results") });

    m_boxes.ScriptYesNo(true);
    // Triggering Stop, answered Yes, ends the run at once, as RunCommand did in the earlier test.
    dialog->Action(MainWindow::kCommandStop)->trigger();
    EXPECT_FALSE(dialog->IsUnpacking());
    EXPECT_EQ(m_unpacksEnded, 1);
}

TEST_F(MainWindowTest, TheSelectionLineCountsInSingularAndPlural)
{
    // One archive of two photos plus one of one photo give 3 photos in total; unchecking the
    // two-photo archive leaves "1 Photo" in the singular.
    MakeArchives(1);
    {
        // One archive of one photo.
        const QString folder = m_photos + QStringLiteral("/Single");
        QDir().mkpath(folder);
        ZipBuilder zip;
        zip.File(QStringLiteral("IMG_single.jpg"), MakePhotoData(QStringLiteral("jpg")));
        ASSERT_TRUE(zip.Write(folder + QStringLiteral("/Single.zip")));
    }
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    ArchiveListView* list = dialog->List();
    ASSERT_EQ(list->RowCount(), 2);
    // Rows are sorted, so the single-photo archive's row is found by its name.
    const int single
        = list->CellText(0, ArchiveListView::kColumnName).contains(QStringLiteral("Single")) ? 0 : 1;

    // UpdateControls is called after each change so the selection line is rebuilt before it is
    // read.
    dialog->UpdateControls();
    EXPECT_TRUE(
        dialog->Status()->SecondText().startsWith(QStringLiteral("2 / 2 Archives Selected (3 Photos / ")))
        << dialog->Status()->SecondText().toStdString();
    list->SetRowChecked(1 - single, false);
    dialog->UpdateControls();
    EXPECT_TRUE(
        dialog->Status()->SecondText().startsWith(QStringLiteral("1 / 2 Archives Selected (1 Photo / ")))
        << dialog->Status()->SecondText().toStdString();
}

TEST_F(MainWindowTest, CtrlQIsTheExitActionsShortcutInTheWindow)
{
    auto dialog = MakeDialog();
    QAction* exit = dialog->Action(MainWindow::kCommandExit);
    EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(exit->shortcutContext(), Qt::WindowShortcut);
    // Window shortcut context, with the action added to the window, makes Ctrl+Q work from any
    // widget in the window.
    EXPECT_TRUE(dialog->actions().contains(exit));
    // F1 (sent by the application's key filter) is Help's action.
    EXPECT_EQ(dialog->Action(MainWindow::kCommandHelpKey), dialog->Action(MainWindow::kCommandHelp));
}

TEST_F(MainWindowTest, GoUnpacksTheCheckedRowsAndUnchecksThem)
{
    const QStringList archives = MakeArchives(3);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    dialog->List()->SetRowChecked(0, false);
    // GetRowValue gives the row's catalogue index, kept to tell the unchecked archive apart later.
    const int unchecked = dialog->List()->GetRowValue(0);

    dialog->RunCommand(MainWindow::kCommandGo);
    // Selection holds the two checked archives as soon as Go runs, before the run has finished.
    ASSERT_EQ(dialog->Selection().size(), 2u);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    EXPECT_EQ(dialog->List()->RowCount(), 3);
    // Every row is unchecked after the run, including the two that were processed.
    EXPECT_EQ(dialog->List()->CheckedRowCount(), 0);
    int extracted = 0;
    for (int index = 0; index < dialog->Catalogue().Count(); ++index) {
        const QString folder = QFileInfo(dialog->Catalogue().At(index)->GetPath()).absolutePath();
        // Extracted photos show up as JPEG files or folders beside each archive. Only the
        // unchecked archive's folder should have neither.
        const int photos = int(QDir(folder).entryList({ QStringLiteral("*.jpg") }, QDir::Files).size())
            + int(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        if (photos > 0)
            ++extracted;
        else
            EXPECT_EQ(index, unchecked);
    }
    EXPECT_EQ(extracted, 2);
    // The rows of the processed archives say what became of them.
    for (int row = 0; row < dialog->List()->RowCount(); ++row) {
        // The result column reads "Extracted" for processed rows and stays empty for the unchecked
        // row.
        const int index = dialog->List()->GetRowValue(row);
        EXPECT_EQ(dialog->List()->CellText(row, ArchiveListView::kColumnResult),
            index == unchecked ? QString() : QStringLiteral("Extracted"));
        const QString path = dialog->Catalogue().At(index)->GetPath();
        // Column 0's tip is the archive path, then "Photos go to: " with the archive's folder and
        // a trailing slash.
        EXPECT_EQ(dialog->List()->topLevelItem(row)->toolTip(0),
            path + QStringLiteral("\nPhotos go to: ") + QFileInfo(path).absolutePath() + '/');
    }
    EXPECT_EQ(m_dialogs, (QStringList { QStringLiteral("scan results"), QStringLiteral("unpack results") }));
    EXPECT_TRUE(dialog->Status()->Text().startsWith(QStringLiteral("Photo Archives Found: 3")));
}

// "Undo This Run..." in the results takes back what the run wrote, after one
// question; the archives stay where they were.
TEST_F(MainWindowTest, UndoThisRunInTheResultsTakesTheRunBack)
{
    const QStringList archives = MakeArchives(2);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    // With m_pressUndo set, the results return kUndoRequested. ScriptOkCancel(true) accepts the
    // single undo question that follows.
    m_pressUndo = true;
    m_boxes.ScriptOkCancel(true);
    dialog->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    for (const QString& archive : archives) {
        EXPECT_TRUE(QFile::exists(archive));
        // Each archive's folder holds nothing but the archive again, so every extracted photo and
        // folder was removed.
        EXPECT_EQ(QDir(QFileInfo(archive).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList { QFileInfo(archive).fileName() });
    }
    ASSERT_GE(m_boxes.History().size(), 2);
    // The second-to-last box is the undo question and the last reports the count: 2 archives × 2
    // photos = 4 photos removed.
    EXPECT_TRUE(m_boxes.History()[m_boxes.History().size() - 2].text.startsWith("Undo the unpack run of"))
        << m_boxes.History()[m_boxes.History().size() - 2].text.toStdString();
    EXPECT_TRUE(m_boxes.History().last().text.startsWith("Undone: 4 photos removed"))
        << m_boxes.History().last().text.toStdString();
}

// Every processed row keeps what became of its archive, with the first reason
// as its tip; the results window names each failed photo with its reason.
TEST_F(MainWindowTest, TheResultColumnAndTheResultsTellEveryOutcome)
{
    // archives[1] is rewritten to hold one good photo and one entry whose name climbs out of the
    // target folder with "../".
    const QStringList archives = MakeArchives(3);
    const QByteArray photo = MakePhotoData(QStringLiteral("jpg"));
    ZipBuilder unsafe;
    unsafe.File(QStringLiteral("good.jpg"), photo);
    unsafe.File(QStringLiteral("../escaped.jpg"), photo);
    // The archive is rewritten before the scan, so the scan counts the new contents.
    ASSERT_TRUE(unsafe.Write(archives[1]));
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    ASSERT_EQ(dialog->List()->RowCount(), 3);
    // Gone between the scan and Go.
    ASSERT_TRUE(QFile::remove(archives[2]));

    // archives[2] was removed after the scan, so the run meets a missing file and reports Failed
    // for it.
    dialog->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    // name|result|first reason (the tip's line under the path)
    QStringList results;
    for (int row = 0; row < dialog->List()->RowCount(); ++row) {
        const QString path = dialog->Catalogue().At(dialog->List()->GetRowValue(row))->GetPath();
        const QString tip = dialog->List()->topLevelItem(row)->toolTip(ArchiveListView::kColumnResult);
        EXPECT_TRUE(tip.startsWith(path)) << tip.toStdString();
        // tip.section('\n', 2) keeps everything from the tip's third line on, which is empty when
        // the tip has no reason. For Holiday 2 this leaves "… escaped.jpg: Unsafe path in
        // archive".
        results << QFileInfo(path).fileName() + '|'
                + dialog->List()->CellText(row, ArchiveListView::kColumnResult) + '|' + tip.section('\n', 2);
    }
    results.sort();
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0], QStringLiteral("Holiday 1.zip|Extracted|"));
    EXPECT_TRUE(results[1].startsWith(QStringLiteral("Holiday 2.zip|Extracted with errors|")))
        << results[1].toStdString();
    EXPECT_TRUE(results[1].endsWith(QStringLiteral("escaped.jpg: Unsafe path in archive")))
        << results[1].toStdString();
    EXPECT_TRUE(results[2].startsWith(QStringLiteral("Holiday 3.zip|Failed|"))) << results[2].toStdString();
    // The failed archive's reason must be non-empty, whatever its wording.
    EXPECT_GT(results[2].size(), QStringLiteral("Holiday 3.zip|Failed|").size());
    // The failed photo never left its folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(archives[1]).absolutePath() + "/../escaped.jpg"));

    ASSERT_EQ(m_dialogs.last(), QStringLiteral("unpack results"));
    // The details give the path the photo would have had: under a folder named after the archive,
    // with the "../" still in it.
    EXPECT_TRUE(m_unpackDetails.contains(
        QStringLiteral("Holiday 2.zip|%1/Holiday 2/../escaped.jpg|Unsafe path in archive")
            .arg(QFileInfo(archives[1]).absolutePath())))
        << m_unpackDetails.join('\n').toStdString();
    bool failedArchiveListed = false;
    // The missing archive must appear in the details with something after its last '|', meaning it
    // has a reason.
    for (const QString& row : m_unpackDetails)
        failedArchiveListed |= row.startsWith(QStringLiteral("Holiday 3.zip|")) && !row.endsWith('|');
    EXPECT_TRUE(failedArchiveListed) << m_unpackDetails.join('\n').toStdString();
}

TEST_F(MainWindowTest, DeletedArchivesKeepTheirRowsWithoutACheckBox)
{
    const QStringList archives = MakeArchives(3);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    // kDeleteYesToAll answers the first deletion question for every archive, so one box covers all
    // three.
    m_boxes.ScriptDelete(kDeleteYesToAll);

    dialog->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    ExpectAllRowsDeleted(*dialog, 3);
    for (const QString& path : archives)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(MainWindowTest, DeletionAfterAllArchivesAsksAboutFourAndCountsTheOthers)
{
    // Seven archives deleted after all of them: one yes/no question names four archives and counts
    // the remaining 3 of 7.
    const QStringList archives = MakeArchives(7);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterAll);
    ASSERT_TRUE(ScanPhotos(*dialog));
    m_boxes.ScriptYesNo(true);

    dialog->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    // Deleting after all archives asks once, not once per archive.
    ASSERT_EQ(m_boxes.History().size(), 1);
    const QString question = m_boxes.History().first().text;
    EXPECT_TRUE(
        question.startsWith(QStringLiteral("Are you sure you want to delete the following 4 Archives?\n\n")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("..and 3 others (total of 7 archives).")))
        << question.toStdString();
    ExpectAllRowsDeleted(*dialog, 7);
    for (const QString& path : archives)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

// When the Trash cannot take an archive, the user hears why, the archive
// stays where it was and so does its row - after each archive or after all.
TEST_F(MainWindowTest, AFailedMoveToTheTrashShowsWhyAndKeepsTheRow)
{
    // The Trash lives under XDG_DATA_HOME. Replacing that folder with a file makes the Trash
    // folder impossible to create.
    const QString dataFolder = qEnvironmentVariable("XDG_DATA_HOME");
    // Both deletion timings, the DeleteWhen values 0 and 1, are run in turn, each with freshly
    // made archives.
    for (const int when : { 0, 1 }) {
        SCOPED_TRACE(when);
        QDir(m_photos).removeRecursively();
        const QStringList archives = MakeArchives(2);
        QDir(dataFolder).removeRecursively();
        ASSERT_TRUE(WriteBytesToFile(dataFolder, "a file where the data folder belongs"));
        auto dialog = MakeDialog();
        dialog->Settings().SetAfterExtraction(AfterExtractionAction::MoveToTrash);
        dialog->Settings().SetWhenToDelete(DeleteWhen(when));
        ASSERT_TRUE(ScanPhotos(*dialog));
        // Both a deletion answer and a yes/no answer are scripted, since which box comes first
        // depends on the timing.
        m_boxes.ScriptDelete(kDeleteYesToAll);
        m_boxes.ScriptYesNo(true);
        // The counter is reset because each iteration builds a new window, which fires unpackEnded
        // once.
        m_unpacksEnded = 0;

        dialog->RunCommand(MainWindow::kCommandGo);
        ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
        // The blocking file is removed right after the run, before the checks, so a failed
        // assertion cannot leave it behind.
        QFile::remove(dataFolder);

        EXPECT_EQ(dialog->List()->RowCount(), 2);
        for (const QString& path : archives)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        QStringList notices;
        for (const auto& shown : m_boxes.History()) {
            if (shown.kind == ScriptedMessageBoxService::Kind::Notice)
                notices << shown.text;
        }
        ASSERT_FALSE(notices.isEmpty());
        // The notice names the archive's path, then says it was kept and why the Trash could not
        // take it.
        EXPECT_TRUE(notices.join('\n').contains(archives.first()
            + "\n\nKept: Holiday 1.zip cannot be moved to "
              "the Trash: The Trash folder cannot be made."))
            << notices.join('\n').toStdString();
    }
}

TEST_F(MainWindowTest, ARunThatGivesUpByItselfEndsWithoutTheStopQuestion)
{
    const QStringList archives = MakeArchives(3);
    auto dialog = MakeDialog();
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    // Cancel in the deletion question makes the run stop itself.
    m_boxes.ScriptDelete(kDeleteCancel);

    // Cancel in the deletion question makes the run stop itself. Only that question is shown, with
    // no Stop question afterwards.
    dialog->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).kind, ScriptedMessageBoxService::Kind::Delete);
    // moreToCome marks that other archives were still waiting when the question was asked.
    EXPECT_TRUE(m_boxes.History().at(0).moreToCome);
    EXPECT_FALSE(dialog->IsUnpacking());
    EXPECT_EQ(dialog->List()->RowCount(), 3);
    for (const QString& path : archives)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // Ended as cancelled, and still the results are shown.
    EXPECT_EQ(m_dialogs, (QStringList { QStringLiteral("scan results"), QStringLiteral("unpack results") }));
}

TEST_F(MainWindowTest, GoRefusesWhenThePhotosCannotFit)
{
    const QStringList archives = MakeArchives(2);
    auto dialog = MakeDialog();
    ASSERT_TRUE(ScanPhotos(*dialog));
    // More than any disk holds.
    dialog->Catalogue().At(0)->SetPhotoBytes(quint64(1) << 62);

    // One archive claims 2^62 bytes. Go measures the needed space up front, refuses with a single
    // notice, starts no run and leaves both rows checked.
    dialog->RunCommand(MainWindow::kCommandGo);
    EXPECT_FALSE(dialog->IsUnpacking());
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).kind, ScriptedMessageBoxService::Kind::Notice);
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    EXPECT_EQ(m_unpacksEnded, 0);
    EXPECT_EQ(dialog->List()->CheckedRowCount(), 2);
}

TEST_F(MainWindowTest, ARunOutOfSpaceEndsAsAbortedWithoutAsking)
{
    const QStringList archives = MakeArchives(2);
    auto dialog = MakeDialog();
    // Moving to the Trash after each archive: Go itself does not check the space.
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::MoveToTrash);
    // Every archive claims 2^62 bytes, so the run itself runs out of space after starting.
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    for (int index = 0; index < dialog->Catalogue().Count(); ++index)
        dialog->Catalogue().At(index)->SetPhotoBytes(quint64(1) << 62);

    dialog->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(dialog->IsUnpacking());
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    // The free-space notice, and no question whether to cancel.
    ASSERT_EQ(m_boxes.History().size(), 1);
    // The run ends as aborted with one free-space notice, asks nothing else and still shows its
    // results.
    EXPECT_EQ(m_boxes.History().at(0).kind, ScriptedMessageBoxService::Kind::Notice);
    EXPECT_FALSE(dialog->IsUnpacking());
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    for (const QString& path : archives)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(m_dialogs, (QStringList { QStringLiteral("scan results"), QStringLiteral("unpack results") }));
}

TEST_F(MainWindowTest, OptionsOpenTheSheetOnlyWhenIdle)
{
    MakeArchives(1);
    auto dialog = MakeDialog();
    // When idle, Options opens the sheet, which is recorded.
    dialog->RunCommand(MainWindow::kCommandOptions);
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("options") });

    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    // During a scan, the tray's Options and About open nothing. The tray's Exit asks to stop the
    // scan first, and the unscripted answer is No.
    dialog->RunCommand(MainWindow::kCommandTrayOptions);
    dialog->RunCommand(MainWindow::kCommandTrayAbout);
    dialog->RunCommand(MainWindow::kCommandTrayExit);
    EXPECT_EQ(m_dialogs, QStringList { QStringLiteral("options") });
    // Exit during the scan asks to stop it first (unscripted: No).
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).text, QStringLiteral("A scan is still running.\n\nStop it and exit?"));
    EXPECT_TRUE(dialog->IsScanning());
    EXPECT_FALSE(dialog->Action(MainWindow::kCommandTrayOptions)->isEnabled());
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    // The tray's Options comes back once the scan has ended.
    EXPECT_TRUE(dialog->Action(MainWindow::kCommandTrayOptions)->isEnabled());
}

TEST_F(MainWindowTest, StopScanAnsweredNoGoesOnAndYesDiscards)
{
    MakeArchives(3);
    auto dialog = MakeDialog();

    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    // No to the Stop Scan question lets the scan finish with all three rows.
    m_boxes.ScriptYesNo(false);
    dialog->RunCommand(MainWindow::kCommandStopScan);
    EXPECT_TRUE(dialog->IsScanning());
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    EXPECT_EQ(dialog->List()->RowCount(), 3);

    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    m_boxes.ScriptYesNo(true);
    dialog->RunCommand(MainWindow::kCommandStopScan);
    // Yes discards the scan inside RunCommand: the second end is counted at once, and no second
    // results dialog is recorded.
    EXPECT_EQ(m_scansEnded, 2);
    EXPECT_EQ(m_dialogs.size(), 1);
    EXPECT_FALSE(dialog->IsScanning());
    EXPECT_EQ(dialog->List()->RowCount(), 0);
    EXPECT_EQ(dialog->Status()->State(), kStateReady);
    EXPECT_TRUE(dialog->Status()->Text().isEmpty());
    // A report the stopped worker had queued changes nothing afterwards.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // Twenty rounds of events show that any report the stopped worker left queued is ignored.
    EXPECT_EQ(m_scansEnded, 2);
    EXPECT_EQ(dialog->List()->RowCount(), 0);

    ASSERT_EQ(m_boxes.History().size(), 2);
    EXPECT_EQ(m_boxes.History().at(0).text,
        QStringLiteral("Are you sure you want to cancel and discard the scanning results?"));
    // The Stop Scan question offers Don't Ask Again.
    EXPECT_TRUE(m_boxes.History().at(0).offeredDontAskAgain);
}

TEST_F(MainWindowTest, ExitWithDontAskAgainAsksNoMore)
{
    auto dialog = MakeDialog();
    // The answer is No with Don't Ask Again ticked. Exit is refused, yet ConfirmExit is turned off
    // both in memory and in the saved settings.
    m_boxes.ScriptYesNo(false, true);
    dialog->RunCommand(MainWindow::kCommandExit);
    EXPECT_EQ(m_exits, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Settings().ConfirmExit());
    {
        // Read-only settings loaded from the same paths confirm the change was written to disk.
        CXSettings stored(m_paths, CXSettings::Access::ReadOnly);
        stored.Load();
        EXPECT_FALSE(stored.ConfirmExit());
    }

    // The next Exit asks nothing, so the history stays at one box. The window closes and
    // exitAccepted fires.
    dialog->RunCommand(MainWindow::kCommandExit);
    EXPECT_EQ(m_exits, 1);
    EXPECT_EQ(m_boxes.History().size(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MainWindowTest, EscapeAndCloseRunExitAndKeepTheWindowWhenRefused)
{
    auto dialog = MakeDialog();
    m_boxes.ScriptYesNo(false);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape on an idle window runs Exit with its question; No keeps the window open.
    QCoreApplication::sendEvent(dialog.get(), &escape);
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History().at(0).text, QStringLiteral("Are you sure you want to Exit?"));
    EXPECT_TRUE(dialog->isVisible());

    m_boxes.ScriptYesNo(false);
    // The close button goes through the same Exit question.
    dialog->close();
    EXPECT_EQ(m_boxes.History().size(), 2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_exits, 0);

    // While a run goes, the close button asks to stop it and exit; No goes on.
    MakeArchives(1);
    dialog->OpenFolderFromCommandLine(m_photos);
    ASSERT_TRUE(dialog->IsScanning());
    // While a scan runs, closing asks to stop it and exit instead; No keeps both the window and
    // the scan.
    dialog->close();
    ASSERT_EQ(m_boxes.History().size(), 3);
    EXPECT_EQ(m_boxes.History().at(2).text, QStringLiteral("A scan is still running.\n\nStop it and exit?"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsScanning());
    EXPECT_EQ(m_exits, 0);
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));

    // After the scan has ended, Yes to the plain Exit question closes the window.
    m_boxes.ScriptYesNo(true);
    dialog->close();
    EXPECT_EQ(m_exits, 1);
}

TEST_F(MainWindowTest, MinimisingToTheTrayAndBack)
{
    auto dialog = MakeDialog();
    dialog->Settings().SetMinimizeToTray(true);
    // With MinimizeToTray set, minimising hides the window and shows the tray icon.
    dialog->MinimizeWindow();
    EXPECT_TRUE(dialog->IsHiddenInTray());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->Tray().IsShown());

    // Exit with MinimizeOnExit only hides the window again.
    dialog->RunCommand(MainWindow::kCommandTrayShow);
    // Show from the tray brings the window back and removes the icon.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsHiddenInTray());
    EXPECT_FALSE(dialog->Tray().IsShown());
    dialog->Settings().SetMinimizeOnExit(true);
    // With MinimizeOnExit, Exit hides the window to the tray without any question or exitAccepted.
    dialog->RunCommand(MainWindow::kCommandExit);
    EXPECT_TRUE(dialog->IsHiddenInTray());
    EXPECT_TRUE(m_boxes.History().isEmpty());

    // A double click on the icon brings the window back.
    dialog->Tray().Backend()->onClick(TrayClick::LeftDoubleClick);
    // The event loop is run once before checking that the double click brought the window back.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_exits, 0);

    // The tray's Exit is not affected by MinimizeOnExit.
    m_boxes.ScriptYesNo(true);
    // The tray's Exit quits even with MinimizeOnExit set, after the scripted Yes.
    dialog->RunCommand(MainWindow::kCommandTrayExit);
    EXPECT_EQ(m_exits, 1);
}

TEST_F(MainWindowTest, ClosingWhileMaximisedKeepsTheStoredSize)
{
    {
        // The settings are written before the window exists, so it starts at 1001 by 702 and Exit
        // asks no question.
        CXSettings settings(m_paths);
        settings.StartUp();
        settings.SetWindowWidth(1001);
        settings.SetWindowHeight(702);
        settings.SetConfirmExit(false);
        settings.Save();
    }
    auto dialog = MakeDialog();
    // Never larger than the screen's free area, title bar and borders included.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window must fit the screen's free area, title bar and borders included. The exact 1001
    // by 702 is only expected on a screen large enough to hold it.
    EXPECT_TRUE(area.contains(dialog->frameGeometry()));
    EXPECT_EQ(dialog->size().boundedTo(QSize(1001, 702)), dialog->size());
    if (area.width() > 1100 && area.height() > 800) {
        EXPECT_EQ(dialog->size(), QSize(1001, 702));
    }
    dialog->showMaximized();
    ASSERT_TRUE(dialog->isMaximized());
    // Exit while maximised stores the normal size, not the maximised one. It also stores the
    // maximised state and the last folder.
    dialog->RunCommand(MainWindow::kCommandExit);
    ASSERT_EQ(m_exits, 1);
    CXSettings stored(m_paths, CXSettings::Access::ReadOnly);
    stored.Load();
    EXPECT_EQ(stored.WindowWidth(), 1001);
    EXPECT_EQ(stored.WindowHeight(), 702);
    EXPECT_EQ(stored.LastLocationPath(), dialog->SourceFolder());
    // Remembered as maximised: the next window opens so.
    EXPECT_TRUE(stored.IsZoomed());
    // A new window built from the same settings opens maximised.
    auto again = MakeDialog();
    EXPECT_TRUE(again->isMaximized());
}

TEST_F(MainWindowTest, ALaterStartsFolderIsScannedOnlyWhenIdle)
{
    MakeArchives(2);
    auto dialog = MakeDialog();
    // OnAnotherStart reads the folder from another start's command line; an idle window scans it.
    dialog->OnAnotherStart(QStringLiteral("pictrove \"%1\"").arg(m_photos));
    ASSERT_TRUE(dialog->IsScanning());
    EXPECT_EQ(dialog->SourceFolder(), m_photos);
    // A busy window only comes to the front.
    dialog->OnAnotherStart(QStringLiteral("pictrove /"));
    // A busy window ignores the folder of a later start, which here is "/".
    EXPECT_EQ(dialog->SourceFolder(), m_photos);
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    EXPECT_EQ(dialog->List()->RowCount(), 2);
    EXPECT_TRUE(m_boxes.History().isEmpty());

    // A folder that does not exist is named in a notice and changes nothing.
    const QString missing = m_home.filePath(QStringLiteral("No Such Folder"));
    // A folder that does not exist gives one notice naming it, starts no scan and keeps the
    // previous folder and rows.
    dialog->OnAnotherStart(QStringLiteral("pictrove \"%1\"").arg(missing));
    EXPECT_FALSE(dialog->IsScanning());
    EXPECT_EQ(dialog->SourceFolder(), m_photos);
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_TRUE(m_boxes.History().at(0).text.contains(missing));
    EXPECT_EQ(dialog->List()->RowCount(), 2);
}

// Renders the window idle, while a scan is paused and while an unpack run is
// paused, into PICTROVE_SNAPSHOT_DIR, for a person to look at.
TEST_F(MainWindowTest, SnapshotsOfTheWindow)
{
    const QString folder = qEnvironmentVariable("PICTROVE_SNAPSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set PICTROVE_SNAPSHOT_DIR to render snapshots";
    QDir().mkpath(folder);
    // Twelve archives give the list enough rows to scroll in a 1100 by 680 window.
    MakeArchives(12);
    auto dialog = MakeDialog();
    dialog->resize(1100, 680);
    dialog->Settings().SetAfterExtraction(AfterExtractionAction::Delete);
    dialog->Settings().SetWhenToDelete(DeleteWhen::AfterEach);
    ASSERT_TRUE(ScanPhotos(*dialog));
    dialog->List()->SetRowChecked(1, false);
    dialog->UpdateControls();
    dialog->grab().save(folder + QStringLiteral("/main-idle.png"));

    // Go and Pause run back to back, and a few rounds of events let the paused state settle before
    // the grab.
    dialog->RunCommand(MainWindow::kCommandGo);
    dialog->RunCommand(MainWindow::kCommandPause);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    dialog->grab().save(folder + QStringLiteral("/main-paused.png"));
    m_boxes.ScriptYesNo(true);
    // Yes ends the run, so the menus below are built in the idle state.
    dialog->RunCommand(MainWindow::kCommandStop);
    std::unique_ptr<QMenu> menu = dialog->BuildScanMenu();
    menu->adjustSize();
    menu->grab().save(folder + QStringLiteral("/scan-menu.png"));
    menu = dialog->BuildAboutMenu();
    menu->adjustSize();
    menu->grab().save(folder + QStringLiteral("/about-menu.png"));
}

// Only one local folder is taken from a drag; files, several items, remote
// addresses and plain text are refused.
TEST(MainWindowDrop, OnlyASingleLocalFolderIsAccepted)
{
    // Each case has dropped URLs, dropped text and the folder expected back, empty when refused. A
    // trailing slash is dropped from the result.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Album"));
    const QString file = dir.filePath(QStringLiteral("a.zip"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteBytesToFile(file, "zip"));
    const struct
    {
        QList<QUrl> urls;
        QString text;
        QString accepted;
    } cases[] = {
        { { QUrl::fromLocalFile(folder) }, {}, folder },
        { { QUrl::fromLocalFile(folder + '/') }, {}, folder },
        { { QUrl::fromLocalFile(file) }, {}, {} },
        { { QUrl::fromLocalFile(folder), QUrl::fromLocalFile(dir.path()) }, {}, {} },
        { { QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone"))) }, {}, {} },
        { { QUrl(QStringLiteral("https://example.org/photos/")) }, {}, {} },
        { {}, folder, {} },
    };
    // URLs and text are set only when the case has them, so the empty cases leave those formats
    // unset.
    for (const auto& c : cases) {
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        if (!c.text.isEmpty())
            data.setText(c.text);
        EXPECT_EQ(MainWindow::FolderFromDrop(&data), c.accepted)
            << data.urls().size() << c.text.toStdString();
    }
    // Null drop data gives an empty folder instead of failing.
    EXPECT_EQ(MainWindow::FolderFromDrop(nullptr), QString());
}

// What a typed Source Folder names.
TEST(MainWindowSourceBox, TypedTextsNameFolders)
{
    // Surrounding spaces are trimmed, a leading "~" or "~/" becomes the home folder, and doubled
    // slashes and "." parts are cleaned. A file URL is decoded. "~user" is not expanded and is
    // taken relative to the current folder. Blank text gives an empty string.
    const struct
    {
        QString text;
        QString folder;
    } cases[] = {
        { QStringLiteral("~"), QDir::homePath() },
        { QStringLiteral("~/Pictures/"), QDir::homePath() + QStringLiteral("/Pictures") },
        { QStringLiteral("  /srv//photos/./2021/  "), QStringLiteral("/srv/photos/2021") },
        { QStringLiteral("file:///srv/My%20Photos"), QStringLiteral("/srv/My Photos") },
        { QStringLiteral("~user"), QDir::currentPath() + QStringLiteral("/~user") },
        { QStringLiteral("   "), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::FolderOfText(c.text), c.folder) << c.text.toStdString();
}

// The box completes folders only, and the window takes a typed folder.
TEST_F(MainWindowTest, TheSourceBoxCompletesFoldersAndScansATypedOne)
{
    MakeArchives(1);
    // A plain file beside the album lets the test see that the completer offers folders only.
    ASSERT_TRUE(WriteBytesToFile(m_photos + QStringLiteral("/notes.txt"), "text"));
    auto dialog = MakeDialog();
    QComboBox* box = dialog->SourceBox();
    ASSERT_TRUE(box->isEditable());
    ASSERT_NE(box->completer(), nullptr);
    // The completer's model is a QFileSystemModel filtered to folders, with files excluded.
    auto* model = qobject_cast<QFileSystemModel*>(box->completer()->model());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->filter() & QDir::AllDirs);
    EXPECT_FALSE(model->filter() & QDir::Files);

    // A typed path that does not exist greys the Scan button and says "No such folder" in the
    // status line, before anything is scanned.
    box->setEditText(m_photos + QStringLiteral("/nothing here"));
    EXPECT_FALSE(dialog->Button(MainWindow::kCommandScanMenu)->isEnabled());
    EXPECT_TRUE(dialog->Status()->Text().startsWith(QStringLiteral("No such folder")))
        << dialog->Status()->Text().toStdString();
    box->setEditText(m_photos);
    EXPECT_TRUE(dialog->Button(MainWindow::kCommandScanMenu)->isEnabled());
    // Emitting returnPressed acts as Enter in the box, which scans the typed folder.
    emit box->lineEdit()->returnPressed();
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    EXPECT_EQ(dialog->SourceFolder(), m_photos);
    EXPECT_EQ(dialog->List()->RowCount(), 1);
}

TEST(StartCommandLine, RelativeFoldersAreMadeAbsoluteAndSurviveTheHandOver)
{
    // The relative folder is resolved against the given working folder. Its quotes survive the
    // hand-over and come back intact from FolderFromCommandLine, while the "--x" argument is not
    // taken as the folder.
    const QString line = HandOverCommandLine(
        { QStringLiteral("pictrove"), QStringLiteral("--x"), QStringLiteral("My \"Best\" Photos") },
        QStringLiteral("/home/ann/Pictures"));
    EXPECT_EQ(FolderFromCommandLine(line), QStringLiteral("/home/ann/Pictures/My \"Best\" Photos"));
    EXPECT_EQ(FolderFromCommandLine(QStringLiteral("pictrove")), QString());
    // Without a folder argument the result is empty; a path before the program name does not
    // matter.
    EXPECT_EQ(FolderFromCommandLine(QStringLiteral("/usr/bin/pictrove /srv/photos")),
        QStringLiteral("/srv/photos"));
    // "../b" against "/a/c" resolves to "/a/b". With no spaces in it, the folder is passed on
    // unquoted.
    EXPECT_EQ(
        HandOverCommandLine({ QStringLiteral("pictrove"), QStringLiteral("../b") }, QStringLiteral("/a/c")),
        QStringLiteral("pictrove /a/b"));
}

} // namespace
