// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/backends/archivebackends.h"
#include "catalogue/cxarchivelist.h"
#include "catalogue/cxselitem.h"
#include "controls/messageboxes.h"
#include "mainwindow/archiveoutcome.h"
#include "mainwindow/runprogress.h"
#include "mainwindow/runtimer.h"
#include "mainwindow/taskbarprogress.h"
#include "mainwindow/windowrunobserver.h"
#include "search/foundfile.h"
#include "settings/cxsettings.h"
#include "shell/trayicon.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

class ArchiveListView;
class DesktopLauncher;
class HeaderBand;
class ImageButton;
class StatusLine;
class FolderSearch;
class QAction;
class QComboBox;
class QDialog;
class QMenu;
class QProgressBar;
class QTimer;
class QMimeData;
class QSizeGrip;
class ScanRun;
class UnpackSession;

// What the main window is made with; tests give their own folders, tray,
// boxes and dialogs.
struct MainWindowSetup
{
    // The folder picker Browse shows; empty: the desktop's folder dialog.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
    // Runs the window's modal dialogs (options sheet, about box, results);
    // empty: exec().
    using DialogRunner = std::function<int(QDialog& dialog)>;

    CXSettingsPaths paths = CXSettingsPaths::Default();
    // Empty: the desktop's tray.
    TrayBackendFactory trayFactory;
    bool allowSplash = true;
    // Shown as the taskbar progress; empty: the launcher entry.
    TaskbarProgress::Sink taskbarSink;
    // How the runs open archives; empty: OpenArchive.
    ArchiveOpener openArchive;
    // Every question and notice of the window; null: the desktop's boxes.
    MessageBoxService* messageBoxes = nullptr;
    FolderPicker pickFolder;
    DialogRunner runDialog;
    // Opens files and folders with the desktop's programs; null: the
    // launcher the program installed.
    DesktopLauncher* launcher = nullptr;
};

// The program's main window: the source folder, the nine command buttons,
// the archive list and the status line. It starts, pauses and stops the scan
// and unpack runs of the engine and handles their reports on the UI thread.
// Escape and the close button run the Exit command; the program ends only
// when Exit accepts (exitAccepted).
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Command numbers: each names one QAction of the window (Action), for
    // the application's keys and for tests.
    static constexpr int kCommandScanMenu = 1002;
    static constexpr int kCommandBrowse = 1003;
    static constexpr int kCommandGo = 1004;
    static constexpr int kCommandPause = 1005;
    static constexpr int kCommandStop = 1006;
    static constexpr int kCommandOptions = 1007;
    static constexpr int kCommandAboutMenu = 1008;
    static constexpr int kCommandHelp = 1009;
    static constexpr int kCommandExit = 1010;
    static constexpr int kCommandAbout = 32892;
    static constexpr int kCommandHomePage = 32893;
    static constexpr int kCommandSupport = 32894;
    static constexpr int kCommandCheckUpdates = 32895;
    static constexpr int kCommandStartScan = 32907;
    static constexpr int kCommandPauseScan = 32908;
    static constexpr int kCommandStopScan = 32909;
    static constexpr int kCommandClearList = 32927;
    static constexpr int kCommandUndoLastRun = 32950;
    static constexpr int kCommandHelpKey = 32937;
    static constexpr int kCommandTrayShow = 32770;
    static constexpr int kCommandTrayOptions = 32771;
    static constexpr int kCommandTrayAbout = 32772;
    static constexpr int kCommandTrayExit = 32773;

    static constexpr int kMinimumWidth = 864;
    static constexpr int kMinimumHeight = 600;

    // The kinds of Confirm.
    enum ConfirmKind
    {
        kConfirmExit = 0,
        kConfirmCancelProcessing = 1,
        kConfirmCancelScanning = 2,
        kConfirmDeleteArchive = 3,
        kConfirmRescan = 4,
    };

    using Setup = MainWindowSetup;

    explicit MainWindow(Setup setup = Setup());
    ~MainWindow() override;

    // Runs a command as its action does, also while the action is greyed:
    // the keys, the close button and the delayed rescan come here, and each
    // command checks the window's state itself. The list's commands
    // (ArchiveListView::kCommand...) go to the list.
    void RunCommand(int command);
    // The action of a command: shared by its button, menu item, tray item and
    // shortcut, and greyed while the command cannot run. Null for an unknown number.
    QAction* Action(int command) const;

    void UpdateControls();
    // Asks the question of kind (see ConfirmKind); true for Yes or OK, or
    // when the setting of the kind has switched the question off.
    bool Confirm(int kind, const QString& text);

    // Run control.
    void BeginScan();
    // The checked rows' archives, in row order.
    CXSelection CheckedSelection() const;

    void SaveWindowState();
    void MinimizeWindow();
    void ShowFromTray();
    void BringToFront();

    // The folder given on the command line, of this start or a later one:
    // selects it and scans it when the window is idle; a busy window only
    // comes to the front.
    void OpenFolderFromCommandLine(const QString& folder);
    // A later start handed over its command line.
    void OnAnotherStart(const QString& commandLine);
    // Selects the folder a text names (typed, pasted, dropped) and scans it,
    // when the window is idle and the folder exists.
    void ScanFolder(const QString& text);

    // The folder a text of the Source Folder box names: "~" expanded, a
    // file:// address turned into its path, relative paths made absolute.
    static QString FolderOfText(const QString& text);
    // The one local folder a drag carries; empty for anything else (files,
    // several items, remote addresses).
    static QString FolderFromDrop(const QMimeData* data);

    // The Scan and About menus as they would show now, made of the window's
    // actions; each action carries its command number as data.
    std::unique_ptr<QMenu> BuildScanMenu();
    std::unique_ptr<QMenu> BuildAboutMenu();

    // State, for the tray, the application and the tests.
    bool IsScanning() const { return m_scanning; }
    bool IsUnpacking() const { return m_unpack != nullptr; }
    bool IsRunBusy() const { return IsScanning() || IsUnpacking(); }
    bool IsScanPaused() const;
    bool IsUnpackPaused() const;
    bool IsHiddenInTray() const { return m_hiddenInTray; }
    QString SourceFolder() const;
    int Filter() const;

    CXSettings& Settings() { return m_settings; }
    CXArchiveList& Catalogue() { return m_catalogue; }
    ArchiveListView* List() const { return m_list; }
    StatusLine* Status() const { return m_status; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QComboBox* SourceBox() const { return m_sourceBox; }
    ImageButton* Button(int command) const;
    TrayIcon& Tray() const { return *m_tray; }
    TaskbarProgress& Taskbar() { return m_taskbar; }
    const CXSelection& Selection() const { return m_selection; }

signals:
    // Exit was accepted: the window state is saved and the program may end.
    void exitAccepted();
    // The end of a run has been handled.
    void scanEnded();
    void unpackEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class WindowRunObserver;

    // Makes the actions of every command; before the controls that show them.
    void CreateCommands();
    QAction* AddCommand(int command, const QString& text, std::function<void()> run);
    // The Scan menu's states (UpdateControls sets the others).
    void UpdateMenuCommandStates();
    void BuildControls();
    void CreateRuns();
    void Initialise();
    void FillSourceBox();
    void SelectFolderInBox(const QString& folder);
    void SetButtonTips();
    void ShowMenuBelow(QMenu& menu, QWidget* button);
    void TransferFromControls();
    void CheckedSelectionText();
    bool ScanMenuFolderExists() const;

    // Commands.
    void Browse();
    void StartScanCommand();
    void PauseScan();
    void StopScan();
    void ClearList();
    // Reads the archive again with the names' encoding the user chose for it
    // ("" for automatic); the later scans and unpack runs of the session keep
    // the choice.
    void ChooseNameEncoding(const QString& archivePath, const QString& encoding);
    void Go();
    void Pause();
    void Stop();
    // Ask question (alwaysAsk: even when the user switched the stop question
    // off) and stop the run on Yes, handling its end.
    void StopScanRun(const QString& question, bool alwaysAsk);
    void StopUnpack(const QString& question, bool alwaysAsk);
    void Options();
    void About();
    void Help();
    void CheckUpdates();
    void Exit(bool fromTray);

    // Message boxes and modal dialogs.
    MessageBoxService& Boxes();
    void Inform(const QString& text);
    int RunModal(QDialog& dialog);
    int AskDeleteArchiveBox(const QString& text, bool moreToCome);

    // Reports of the runs, on the UI thread.
    void OnStatusState(int state);
    void OnScanFolder(const QString& folder);
    // Records the worker of scan number scan has read: their rows are made
    // while it goes on.
    void OnArchivesRead(quint64 scan, const std::vector<CXArchiveFile>& records);
    void OnScanFinished();
    // The folder search of scan number scan has ended with found.
    void OnSearchDone(quint64 scan, const std::vector<FoundFile>& found);
    // Stops a folder search that still runs and waits for its thread.
    void JoinSearch();
    void OnUnpackFinished();
    void OnRemoveRow(int index);
    // The Result cells of the first processed archives of the selection.
    void ShowUnpackResults(int processed);
    // What the run did with an archive, with the folder its photos went to
    // when that folder is there.
    ArchiveOutcome RunOutcome(const CXArchiveFile& record, bool extractedWhole) const;
    // The folder that holds every folder the first processed archives'
    // photos went to; empty when there is none.
    QString RunPhotoFolder(int processed) const;
    void OnUncheckRow(int index);
    void OnEnsureRowVisible(int index);
    void OnStopRequested(bool notEnoughSpace);
    // cancelled: the user stopped the run.
    void EndOfScan(bool cancelled);
    void EndOfUnpack(bool cancelled);
    void DeleteAfterAllArchives();
    void NotifyRunEnded(const QString& text);
    // A progress report of the running scan or unpack run (merged: it reads
    // the observer's counts when it runs).
    void OnRunProgress();
    // How far the unpack run has come: the bar, its text, the Result cell of
    // the archive being unpacked and, while the window is minimised, the
    // percentage in the title.
    RunProgress CurrentRunProgress(const WindowRunObserver::Counts& counts);
    void ShowRunProgress(const WindowRunObserver::Counts& counts);
    // The scan's bar: busy while the search goes, then archives examined of found.
    void ShowScanProgress(const WindowRunObserver::Counts& counts);
    // The percentage in the title of a minimised window; -1: none.
    void ShowProgressPercent(int percent);
    void EndRunProgress();

    Setup m_setup;
    QtMessageBoxService m_desktopBoxes;
    CXSettings m_settings;
    CXArchiveList m_catalogue;
    TaskbarProgress m_taskbar;
    RunTimer m_scanTimer;
    RunTimer m_unpackTimer;
    QDateTime m_scanStart;
    QDateTime m_scanEnd;

    QString m_sourceFolder;
    QString m_savedScanText;
    QString m_savedUnpackText;
    CXSelection m_selection;
    QList<int> m_selectedRows;
    std::set<int> m_extractedWhole;
    // The names' encoding chosen for single archives, by path, for the session.
    QHash<QString, QString> m_nameEncodingChoices;

    struct Command
    {
        QAction* action = nullptr;
        std::function<void()> run;
    };
    // Every command by its number; the actions are children of the window.
    QHash<int, Command> m_commands;

    HeaderBand* m_header = nullptr;
    QComboBox* m_sourceBox = nullptr;
    ImageButton* m_buttons[9] = {};
    ArchiveListView* m_list = nullptr;
    StatusLine* m_status = nullptr;
    QProgressBar* m_progressBar = nullptr;
    // The photos and bytes the scan found in the first n archives of the
    // unpack run's selection, at [n].
    struct PhotoSums
    {
        qint64 photos = 0;
        quint64 bytes = 0;
    };
    std::vector<PhotoSums> m_selectionSums;
    // How many archives of the selection show "Done" in their Result cell.
    int m_archivesShownDone = 0;
    int m_progressPercent = -1;
    // When the scan's progress was last shown; see OnRunProgress.
    QElapsedTimer m_scanProgressShown;
    bool m_scanProgressWaiting = false;
    QSizeGrip* m_grip = nullptr;
    std::unique_ptr<TrayIcon> m_tray;

    std::unique_ptr<WindowRunObserver> m_observer;
    std::unique_ptr<FolderSearch> m_search;
    std::unique_ptr<ScanRun> m_scanRun;
    // The unpack run, from Go until its end has been handled.
    std::unique_ptr<UnpackSession> m_unpack;
    std::atomic<bool> m_searchRunning { false };
    std::thread m_searchThread;
    // Counts the scans started, so a late report of an old search is known.
    quint64 m_scanNumber = 0;

    // Run-state flags.
    // From the start of a scan until its end has been handled.
    bool m_scanning = false;
    bool m_scanFinishing = false;
    bool m_updatesSuppressed = false;
    bool m_hiddenInTray = false;
    bool m_closing = false;
    bool m_initialised = false;
    // A stop question is open: an end report that arrives meanwhile waits for the answer.
    bool m_askingStopScan = false;
    bool m_askingStopUnpack = false;
    bool m_scanEndPending = false;
    bool m_unpackEndPending = false;
    bool m_inEndOfScan = false;
    bool m_inEndOfUnpack = false;
};
