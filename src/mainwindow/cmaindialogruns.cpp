// SPDX-License-Identifier: GPL-3.0-or-later
// Starting, pausing and stopping the scan and unpack runs, and what the
// window does when a run reports or ends.

#include "controls/cxinformationst.h"
#include "mainwindow/cmaindialog.h"
#include "mainwindow/cxarchivelistctrl.h"
#include "mainwindow/windowrunobserver.h"
#include "platform/desktopnotification.h"
#include "platform/fileops.h"
#include "reports/gui/cdlgscanresults.h"
#include "reports/gui/cdlgunpackresults.h"
#include "reports/scanreport.h"
#include "reports/unpackreport.h"
#include "runs/archivedisposal.h"
#include "runs/photospace.h"
#include "runs/scanrun.h"
#include "runs/unpackrun.h"
#include "search/cxmtfilesearch.h"
#include "shell/cxsystray.h"
#include "util/messagepump.h"
#include "util/paths.h"
#include "util/textformat.h"

#include <QDir>
#include <QThread>

namespace {

// The reports of the deletion after all archives, which runs on the window's
// own thread: applied at once, in order.
class DirectRowObserver : public UnpackObserver
{
public:
    // Holds references to the window's list and status control, so it must not outlive them;
    // DeleteAfterAllArchives keeps it on the stack only for the one DeleteAfterAll call.
    DirectRowObserver(CXArchiveListCtrl& list, CXInformationST& status)
        : m_list(list)
        , m_status(status)
    {
    }
    // Only the main and second texts are routed; any other value of which is dropped.
    void StatusText(int which, const QString& text) override
    {
        if (which == kStatusMainText)
            m_status.SetText(text);
        else if (which == kStatusSecondText)
            m_status.SetSecondText(text);
    }
    void StatusState(int state) override { m_status.SetState(state); }
    // The deletion reports only status and removed rows, so every other event is ignored here.
    void ScanFolder(const QString&) override { }
    void ScanFinished() override { }
    void UnpackFinished() override { }
    void EnsureRowVisible(int) override { }
    // The report carries a catalogue index, not a row; FindRow maps it and returns -1 when the
    // archive has no row (for example, hidden by the filter), which is skipped.
    void RemoveRow(int index) override
    {
        const int row = m_list.FindRow(index);
        if (row >= 0)
            m_list.DeleteRow(row);
    }
    void UncheckRow(int) override { }
    void TaskbarStep() override { }
    void StopRequested(UnpackStopReason) override { }

private:
    CXArchiveListCtrl& m_list;
    CXInformationST& m_status;
};

} // namespace

// BuildControls runs before CreateRuns, and both run before Initialise.
CMainDialog::CMainDialog(Setup setup)
    : QWidget(nullptr, Qt::Window)
    , m_setup(std::move(setup))
    , m_settings(m_setup.paths)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildControls();
    CreateRuns();
    // The free-space message may be raised on a worker thread; on the window's thread it is shown
    // at once, otherwise it is queued to the window's thread.
    SetFreeSpaceMessageHandler([this](const QString&, const QString& message) {
        // Guards the queued call: if the window is destroyed before the queued lambda runs, the
        // pointer is null and nothing is shown.
        QPointer<CMainDialog> window(this);
        if (QThread::currentThread() == thread()) {
            Inform(message);
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [window, message] {
                if (window)
                    window->Inform(message);
            },
            Qt::QueuedConnection);
    });
    Initialise();
}

// The observer is made first because ScanRun takes a reference to it. The unpack run is not made
// here; StartUnpack builds a new one for each unpack.
void CMainDialog::CreateRuns()
{
    m_observer = std::make_unique<WindowRunObserver>(*this);
    m_search = std::make_unique<CXMTFileSearch>(ProcessorCount(), QStringLiteral("Search"));
    m_scanRun = std::make_unique<ScanRun>(m_catalogue, *m_observer, m_setup.openArchive);
}

// The handler is cleared first so no further free-space messages are aimed at this window.
// m_closing makes BeginScan return before StartScan if the search is still unwinding. Clearing
// m_searchRunning clears the flag handed to SearchFolder. Both runs are stopped before their
// objects are destroyed.
CMainDialog::~CMainDialog()
{
    SetFreeSpaceMessageHandler({});
    m_closing = true;
    m_searchRunning = false;
    if (m_unpackRun)
        m_unpackRun->Stop();
    if (m_scanRun)
        m_scanRun->StopScan();
    m_unpackRun.reset();
    m_scanRun.reset();
}

// Ignored while a run is busy. The saved text is a normalised copy of the source folder; later
// OnScanFolder replaces it with the folder being scanned.
void CMainDialog::StartScanCommand()
{
    if (IsRunBusy())
        return;
    m_savedScanText = m_sourceFolder;
    NormalizeFolder(m_savedScanText, true, false);
    m_catalogue.Clear();
    m_scanTimer.Start();
    m_runStart = QDateTime::currentDateTime();
    m_status->SetState(kStateSearching);
    BeginScan();
    UpdateControls();
}

// Every scan flag is reset here, so a previous cancel, pause or deferred end cannot leak into this
// scan.
void CMainDialog::BeginScan()
{
    m_scanning = true;
    m_scanPaused = false;
    m_scanCancelled = false;
    m_scanStopping = false;
    m_scanEndPending = false;

    m_status->ClearTexts();
    m_list->ResetFilter();
    m_list->SetSourceFolder(m_sourceFolder);

    m_catalogue.Clear();
    m_search->ClearResults();
    m_list->DeleteAllRows();
    m_list->repaint();

    m_taskbar.SetIndeterminate(true);
    UpdateControls();
    // Lets the emptied list, status and taskbar paint before the folder search, which runs on this
    // thread.
    PumpPendingMessages();

    m_status->SetState(kStateSearching);
    m_status->SetText(m_sourceFolder);
    m_folderSearchRunning = true;
    UpdateControls();

    // The search runs here; the engine hands the catalogue its extension
    // lists and empties its invalid and skipped lists first.
    m_searchRunning = true;
    m_scanRun->SetOptions(ScanOptionsFrom(m_settings));
    m_scanRun->SearchFolder(m_savedScanText, *m_search, m_searchRunning);
    // Only the paths of the search results are handed to the scan.
    QStringList found;
    for (const CXMTFileData& file : m_search->Results())
        found << file.path;

    m_folderSearchRunning = false;
    UpdateControls();
    // The window may have been destroyed while the search pumped messages; the scan is then not
    // started.
    if (m_closing)
        return;
    m_scanRun->StartScan(found);
}

// One command toggles: resuming restores the Scanning state and the last folder text, and pausing
// shows Pausing until the run reports Paused.
void CMainDialog::PauseScan()
{
    // Ignored while a stop is in progress or when the run is not running; the controls are
    // refreshed either way.
    if (!m_scanStopping && m_scanRun->IsRunning()) {
        if (m_scanPaused) {
            m_taskbar.SetIndeterminate(true);
            m_status->SetState(kStateScanning);
            m_status->SetText(m_savedScanText);
            m_scanRun->Resume();
            m_scanPaused = false;
        } else {
            m_taskbar.SetIndeterminate(false);
            m_taskbar.Reset();
            m_status->SetSecondText(QString());
            m_status->SetState(kStatePausing);
            m_status->SetText(QString());
            m_scanPaused = true;
            // "Paused" follows once the worker is held at its gate.
            m_scanRun->Pause();
        }
    }
    UpdateControls();
}

// m_askingStopScan blocks a second stop while the modal question pumps events. If the scan
// finishes during the question, OnScanFinished only sets m_scanEndPending, and the end is run here
// after the answer.
void CMainDialog::StopScan()
{
    if (!m_scanning || m_scanStopping || m_askingStopScan)
        return;
    // The worker is held while the question is open; a scan the user had
    // paused stays paused when the answer is No.
    const bool held = m_scanRun->IsRunning() && !m_scanPaused;
    if (held)
        m_scanRun->Pause();
    m_askingStopScan = true;
    const bool yes = Confirm(kConfirmCancelScanning,
        QStringLiteral("Are you sure you want to cancel and discard the scanning results?"));
    m_askingStopScan = false;
    if (!yes) {
        if (held)
            m_scanRun->Resume();
        if (m_scanEndPending) {
            m_scanEndPending = false;
            EndOfScan();
        }
        UpdateControls();
        return;
    }
    // When the run already ended, nothing is stopped, but the results are still discarded as
    // cancelled.
    if (m_scanRun->IsRunning()) {
        m_scanPaused = false;
        // While StopScan runs, m_scanStopping makes OnStatusState drop reports and OnScanFinished
        // defer the end.
        m_scanStopping = true;
        UpdateControls();
        m_scanRun->StopScan();
        m_scanStopping = false;
    }
    m_scanCancelled = true;
    m_scanEndPending = false;
    EndOfScan();
}

// Go doubles as Resume: during an unpack it only resumes a paused run, restoring the Extracting
// state and the current archive text.
void CMainDialog::Go()
{
    if (m_unpacking) {
        if (m_unpackPaused && m_unpackRun) {
            m_savedUnpackText = m_unpackRun->CurrentArchive();
            m_status->SetState(kStateExtracting);
            m_status->SetText(m_savedUnpackText);
            m_unpackRun->Resume();
            m_unpackPaused = false;
        }
        UpdateControls();
        return;
    }
    // m_scanFinishing is set while EndOfScan shows its results, so no unpack can start from that
    // modal dialog.
    if (IsRunBusy() || m_scanFinishing)
        return;

    const CXArchiveListCtrl::CheckedSummary totals = m_list->CheckedTotals();
    // Nothing starts when no row is checked.
    if (totals.rows == 0)
        return;
    const UnpackOptions options = UnpackOptionsFrom(m_settings);
    // When the check finds a mount point short of space, the message is shown and the run does not
    // start.
    if (ChecksSpaceBeforeUnpack(options)) {
        if (const auto shortfall = FindSpaceShortfall(options.extraction, m_catalogue, CheckedSelection())) {
            ShowFreeSpaceMessage(shortfall->mountPoint, shortfall->required, shortfall->available);
            m_status->SetState(kStateReady);
            return;
        }
    }

    // Locks check changes and sorting, so the rows recorded by CheckedSelection stay where they
    // were found.
    m_list->SetUnpackRunning(true);
    m_list->repaint();

    m_unpackTimer.Start();
    m_catalogue.ClearResults();
    m_runStart = m_runEnd = QDateTime::currentDateTime();

    m_unpacking = true;
    m_unpackPaused = false;
    m_unpackCancelled = false;
    m_unpackStopping = false;
    m_unpackAborted = false;
    m_unpackEndPending = false;
    m_unpackOptions = options;
    m_extractedWhole.clear();
    UpdateControls();

    m_taskbar.SetIndeterminate(false);
    m_taskbar.Reset();

    m_catalogue.SetPhotoExtensions(UnpackPhotoExtensions(m_settings));

    // The selection is a snapshot; the run and EndOfUnpack use it, not the live list.
    m_selection = CheckedSelection();
    m_selectedRows.clear();
    for (const CXSelItem& item : m_selection)
        m_selectedRows << item.row;

    m_status->SetText(QString());
    PumpPendingMessages();
    // The taskbar total is the number of selected archives; the run steps it.
    m_taskbar.SetTotal(m_selection.size());
    StartUnpack();
}

// Builds the selection in display order, taking only checked rows whose stored index still
// resolves to a catalogue record. Each item keeps both the catalogue index and the row it was
// found on.
CXSelection CMainDialog::CheckedSelection() const
{
    CXSelection selection;
    for (int row = 0; row < m_list->RowCount(); ++row) {
        const int index = m_list->GetRowValue(row);
        if (m_list->IsRowChecked(row) && m_catalogue.GetAt(index))
            selection.push_back({ index, row });
    }
    return selection;
}

// Any earlier run is stopped first. The window's observer serves both as the report sink and as
// the question handler.
void CMainDialog::StartUnpack()
{
    StopUnpack();
    UnpackRunSetup setup;
    setup.catalogue = &m_catalogue;
    setup.selection = m_selection;
    setup.options = m_unpackOptions;
    setup.sourceFolder = m_sourceFolder;
    setup.observer = m_observer.get();
    setup.questions = m_observer.get();
    setup.openArchive = m_setup.openArchive;
    m_unpackRun = std::make_unique<UnpackRun>(std::move(setup));
    m_unpackRun->Start();
}

// Ignored when no run exists or when a stop is already in progress. m_unpackStopping stays set
// while Stop runs, so reports arriving meanwhile are dropped and a finish is deferred.
void CMainDialog::StopUnpack()
{
    if (m_unpackStopping || !m_unpackRun)
        return;
    m_unpackStopping = true;
    UpdateControls();
    m_unpackRun->Stop();
    m_unpackStopping = false;
}

// Only pauses; resuming goes through Go. A run that is not working at this moment is left alone.
void CMainDialog::Pause()
{
    if (m_unpacking && !m_unpackStopping && !m_unpackPaused && m_unpackRun && m_unpackRun->IsWorking()) {
        // The run shows "Pausing" and then "Paused" once its worker is held.
        m_unpackRun->Pause();
        m_unpackPaused = true;
    }
    UpdateControls();
}

// The run is held while the question is open. When the run has already aborted, no question is
// asked. Both the Yes answer and an abort reach the end as cancelled, so EndOfUnpack skips the
// deletion and the report.
void CMainDialog::Stop()
{
    if (!m_unpacking || m_unpackStopping || m_askingStopUnpack)
        return;
    const bool working = m_unpackRun && m_unpackRun->IsWorking();
    if (working)
        m_unpackRun->HoldForQuestion();
    if (!m_unpackAborted) {
        m_askingStopUnpack = true;
        const bool yes = Confirm(kConfirmCancelProcessing,
            QStringLiteral("Are you sure you want to cancel the unpacking operation?"));
        m_askingStopUnpack = false;
        // A run that gave up by itself meanwhile ends without asking again.
        if (!yes && !m_unpackAborted) {
            if (working)
                m_unpackRun->ReleaseFromQuestion();
            if (m_unpackEndPending) {
                m_unpackEndPending = false;
                EndOfUnpack();
            }
            UpdateControls();
            return;
        }
    }
    // A run that aborted also ends with m_unpackCancelled set; m_unpackAborted is cleared for the
    // next run.
    m_unpackPaused = false;
    StopUnpack();
    m_unpackCancelled = true;
    m_unpackAborted = false;
    m_unpackEndPending = false;
    EndOfUnpack();
}

// Drops state reports while a stop question is open or when they would overwrite the end of a run.
// For example, when the stop question holds an unpaused scan, the worker's Paused report arrives
// with m_askingStopScan set and is ignored.
void CMainDialog::OnStatusState(int state)
{
    // The scan's "Paused" belongs to a pause the user asked for, not to the
    // hold while the stop question is open.
    if (m_scanning && state == kStatePaused && (!m_scanPaused || m_askingStopScan))
        return;
    // A report that arrives once the run is being stopped or ended is stale.
    if ((!m_scanning && !m_unpacking) || m_scanStopping || m_unpackStopping || m_inEndOfScan
        || m_inEndOfUnpack)
        return;
    // Texts the worker posted before this state are already queued ahead of it.
    m_status->SetState(state);
}

// Keeps the folder being scanned, so resuming after a pause shows the right text.
void CMainDialog::OnScanFolder(const QString& folder)
{
    if (folder != m_savedScanText)
        m_savedScanText = folder;
}

// A finish that arrives during the stop question or a stop is deferred through m_scanEndPending;
// StopScan runs the end after the answer.
void CMainDialog::OnScanFinished()
{
    if (!m_scanning || m_inEndOfScan)
        return;
    if (m_askingStopScan || m_scanStopping) {
        m_scanEndPending = true;
        return;
    }
    EndOfScan();
}

// The re-entry guard matters because the results dialog pumps events. wasAway is read before
// BringToFront, so the desktop notice appears only when the user was not looking.
void CMainDialog::EndOfScan()
{
    if (m_inEndOfScan)
        return;
    m_inEndOfScan = true;
    m_scanRun->WaitUntilDone();
    const bool wasAway = isHidden() || isMinimized();

    BringToFront();
    m_scanFinishing = true;
    UpdateControls();
    m_taskbar.SetIndeterminate(false);
    m_taskbar.Reset();
    m_status->ClearTexts();
    m_status->SetSecondText(QString());

    int found = 0;
    // A cancelled scan discards the whole catalogue and shows no results.
    if (m_scanCancelled) {
        m_catalogue.Clear();
        m_catalogue.Reset();
        m_status->SetState(kStateReady);
        m_status->ClearTexts();
    } else {
        m_scanTimer.Stop();
        m_runEnd = QDateTime::currentDateTime();
        // Rebuilds the list with the auto-check setting; the count excludes archives the filter
        // hides.
        found = m_list->RebuildList(true);
        m_status->SetState(kStateReady);
        m_status->SetText(QStringLiteral("Photo Archives Found: %1").arg(FormatCount(found)));
        if (m_settings.ShowScanResults()) {
            // The scan still counts as running while the results are shown.
            ScanReportData report
                = ScanReportFromCatalogue(m_catalogue, m_sourceFolder, m_runStart, m_runEnd);
            report.elapsed = m_scanTimer.ElapsedText();
            report.reasons = m_scanRun->InvalidReasons();
            report.linksNotFollowed = m_scanRun->LinksNotFollowed();
            CDLGScanResults results(report, this);
            RunModal(results);
        }
        PumpPendingMessages();
    }

    // Captured before the flags are reset, for the notification below.
    const bool cancelled = m_scanCancelled;
    m_scanning = false;
    m_scanCancelled = false;
    m_scanPaused = false;
    m_scanStopping = false;
    m_scanFinishing = false;
    m_scanEndPending = false;
    m_inEndOfScan = false;
    UpdateControls();
    if (wasAway && !cancelled)
        NotifyRunEnded(QStringLiteral("Photo Archives Found: %1").arg(FormatCount(found)));
    emit scanEnded();
}

// Deferred through m_unpackEndPending during a stop question or stop; Stop then runs the end.
void CMainDialog::OnUnpackFinished()
{
    if (!m_unpacking || m_inEndOfUnpack)
        return;
    if (m_askingStopUnpack || m_unpackStopping) {
        m_unpackEndPending = true;
        return;
    }
    EndOfUnpack();
}

// When the stop question is already open, only the flag is set; Stop sees it after the answer and
// ends without resuming.
void CMainDialog::OnStopRequested(bool)
{
    // The run gave up by itself (too little space, or Cancel in a deletion
    // question): it ends as aborted and Stop asks nothing.
    if (!m_unpacking)
        return;
    m_unpackAborted = true;
    if (!m_askingStopUnpack)
        Stop();
}

// Waits for the run, then copies its set of wholly extracted archives and its processed count
// before the report uses them.
void CMainDialog::EndOfUnpack()
{
    if (m_inEndOfUnpack)
        return;
    m_inEndOfUnpack = true;
    int processed = 0;
    if (m_unpackRun) {
        m_unpackRun->WaitForEnd();
        m_extractedWhole = m_unpackRun->ExtractedWhole();
        processed = m_unpackRun->ProcessedCount();
    }
    const bool wasAway = isHidden() || isMinimized();

    BringToFront();
    m_unpackTimer.Stop();
    m_runEnd = QDateTime::currentDateTime();
    m_list->SetUnpackRunning(false);
    m_list->repaint();

    m_status->SetState(kStateReady);
    m_status->SetSecondText(QString());
    const QString done = QStringLiteral("Processed %1 Archives in %2")
                             .arg(FormatCount(qint64(m_selection.size())), m_unpackTimer.ElapsedText());
    m_status->SetText(m_unpackCancelled ? QString() : done);

    // The deletion runs before the tips below; rows it removes are no longer found, so those
    // archives get no tip.
    if (!m_unpackCancelled && DeletesAfterAll(m_unpackOptions))
        DeleteAfterAllArchives();
    // The first processed items of the selection get a result tip. For example, with 5 selected
    // and 3 processed, items 0 to 2 are tipped.
    for (int i = 0; i < processed && i < int(m_selection.size()); ++i) {
        const int index = m_selection[size_t(i)].index;
        m_list->ShowUnpackResult(index, m_extractedWhole.count(index) != 0);
    }

    if (m_settings.ShowUnpackResults() && !m_unpackCancelled) {
        UnpackReportData report = CollectUnpackReport(m_catalogue, m_selection);
        report.scanPath = m_sourceFolder;
        report.started = m_runStart;
        report.finished = m_runEnd;
        report.elapsed = m_unpackTimer.ElapsedText();
        report.validation = ValidationLevelText(m_unpackOptions.extraction.validation);
        report.archivesProcessed = processed;
        CDLGUnpackResults results(report, this);
        RunModal(results);
    }

    m_status->SetState(kStateReady);
    m_status->SetSecondText(QString());
    PumpPendingMessages();
    WaitWithMessages(50);

    // Captured before the flags are reset; the notice then says cancelled or repeats the done
    // text.
    const bool cancelled = m_unpackCancelled;
    m_unpacking = false;
    m_unpackPaused = false;
    m_unpackEndPending = false;
    m_savedUnpackText.clear();
    m_inEndOfUnpack = false;
    UpdateControls();
    m_taskbar.Reset();
    if (wasAway)
        NotifyRunEnded(cancelled ? QStringLiteral("The unpacking operation was cancelled.") : done);
    emit unpackEnded();
}

// Nothing is asked when the plan has no paths. The observer runs on the window's thread, so rows
// vanish at once. Records left with an archive message are listed, path then message, in one
// notice.
void CMainDialog::DeleteAfterAllArchives()
{
    const DeletionAfterAll plan = PlanDeletionAfterAll(m_catalogue, m_selection, m_extractedWhole);
    if (plan.paths.isEmpty())
        return;
    if (!Confirm(kConfirmDeleteArchive, plan.question))
        return;
    // Only archives that are really gone lose their row; the others keep it,
    // and the user hears why they stayed.
    DirectRowObserver rows(*m_list, *m_status);
    DeleteAfterAll(m_catalogue, plan, RemovesToTrash(m_unpackOptions), &rows);
    QStringList kept;
    for (const int index : plan.indexes) {
        const CXArchiveFile* record = m_catalogue.GetAt(index);
        if (record && !record->GetArchiveMessage().isEmpty())
            kept << record->GetPath() + QStringLiteral("\n\n") + record->GetArchiveMessage();
    }
    if (!kept.isEmpty())
        Inform(kept.join(QStringLiteral("\n\n")));
}

// The same index-to-row mapping as DirectRowObserver; archives without a row are ignored.
void CMainDialog::OnRemoveRow(int index)
{
    const int row = m_list->FindRow(index);
    if (row >= 0)
        m_list->DeleteRow(row);
}

// Unchecks the row of a catalogue index; an archive without a row is ignored.
void CMainDialog::OnUncheckRow(int index)
{
    const int row = m_list->FindRow(index);
    if (row >= 0)
        m_list->SetRowChecked(row, false);
}

// Scrolls to the row of a catalogue index; an archive without a row is ignored.
void CMainDialog::OnEnsureRowVisible(int index)
{
    const int row = m_list->FindRow(index);
    if (row >= 0)
        m_list->scrollToItem(m_list->topLevelItem(row));
}

void CMainDialog::NotifyRunEnded(const QString& text)
{
    SendDesktopNotification(QStringLiteral("Pictrove"), text);
}
