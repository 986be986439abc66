// SPDX-License-Identifier: GPL-3.0-or-later
// Starting, pausing and stopping the scan and unpack runs, and what the
// window does when a run reports or ends.

#include "controls/statusline.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/archiveoutcome.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/undolastrun.h"
#include "mainwindow/windowrunobserver.h"
#include "platform/desktoplauncher.h"
#include "platform/desktopnotification.h"
#include "platform/fileops.h"
#include "reports/gui/scanresultsdialog.h"
#include "reports/gui/unpackresultsdialog.h"
#include "reports/scanreport.h"
#include "reports/unpackreport.h"
#include "runs/archivedisposal.h"
#include "runs/photospace.h"
#include "runs/scanrun.h"
#include "runs/unpacksession.h"
#include "search/foldersearch.h"
#include "shell/trayicon.h"
#include "util/appinfo.h"
#include "util/messagepump.h"
#include "util/paths.h"
#include "util/textformat.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

namespace {

// The reports of the deletion after all archives, which runs on the window's
// own thread: applied at once, in order.
class DirectRowObserver : public UnpackObserver
{
public:
    DirectRowObserver(std::function<void(int)> removeRow, StatusLine& status)
        : m_removeRow(std::move(removeRow))
        , m_status(status)
    {
    }
    void StatusText(int which, const QString& text) override
    {
        if (which == kStatusMainText)
            m_status.SetText(text);
        else if (which == kStatusSecondText)
            m_status.SetSecondText(text);
    }
    void StatusState(int state) override { m_status.SetState(state); }
    void ScanFolder(const QString&) override { }
    void EnsureRowVisible(int) override { }
    void RemoveRow(int index) override { m_removeRow(index); }
    void UncheckRow(int) override { }
    void TaskbarStep() override { }
    void StopRequested(UnpackStopReason) override { }

private:
    std::function<void(int)> m_removeRow;
    StatusLine& m_status;
};

} // namespace

MainWindow::MainWindow(Setup setup)
    : QWidget(nullptr, Qt::Window)
    , m_setup(std::move(setup))
    , m_settings(m_setup.paths)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    CreateCommands();
    BuildControls();
    CreateRuns();
    Initialise();
}

void MainWindow::CreateRuns()
{
    m_observer = std::make_unique<WindowRunObserver>(*this);
    m_search = std::make_unique<FolderSearch>(ProcessorCount(), QStringLiteral("Search"));
    m_scanRun = std::make_unique<ScanRun>(m_catalogue, *m_observer, m_setup.openArchive);
    // The worker's last reports are queued before this one, so they are in
    // place when the end is handled.
    connect(m_scanRun.get(), &ScanRun::finished, this, [this](bool completed) {
        if (completed)
            OnScanFinished();
    });
}

MainWindow::~MainWindow()
{
    m_closing = true;
    JoinSearch();
    if (m_unpack)
        m_unpack->Stop();
    if (m_scanRun)
        m_scanRun->StopScan();
    m_unpack.reset();
    m_scanRun.reset();
}

bool MainWindow::IsScanPaused() const
{
    return m_scanning && m_scanRun->IsPaused();
}

bool MainWindow::IsUnpackPaused() const
{
    return m_unpack && m_unpack->GetState() == UnpackSession::State::Paused;
}

void MainWindow::StartScanCommand()
{
    if (IsRunBusy())
        return;
    m_savedScanText = m_sourceFolder;
    NormalizeFolder(m_savedScanText, true, false);
    m_catalogue.Clear();
    m_scanTimer.Start();
    m_scanStart = QDateTime::currentDateTime();
    m_status->SetState(kStateSearching);
    BeginScan();
    UpdateControls();
}

void MainWindow::BeginScan()
{
    JoinSearch();
    m_scanning = true;
    m_scanEndPending = false;

    m_status->ClearTexts();
    m_list->ResetFilter();
    m_list->SetSourceFolder(m_sourceFolder);

    m_catalogue.Clear();
    m_search->ClearResults();
    m_list->DeleteAllRows();
    m_list->ForgetResults();
    m_list->ForgetPreparedRows();
    m_list->repaint();

    m_taskbar.SetIndeterminate(true);
    m_observer->ResetCounts();
    ShowScanProgress({});
    m_progressBar->show();
    UpdateControls();
    PumpPendingMessages();

    m_status->SetState(kStateSearching);
    m_status->SetText(m_sourceFolder);
    ScanOptions options = ScanOptionsFrom(m_settings);
    options.nameEncodings.chosen = m_nameEncodingChoices;
    m_scanRun->SetOptions(std::move(options));

    // The folder search runs on a thread of its own, so menus and dialogs
    // never hold it up; the engine hands the catalogue its extension lists
    // and empties its invalid and skipped lists first. Its end is queued to
    // the window, marked with the scan it belongs to.
    m_searchRunning = true;
    const quint64 scan = ++m_scanNumber;
    m_observer->SetScanNumber(scan);
    const QString root = m_savedScanText;
    QPointer<MainWindow> window(this);
    m_searchThread = std::thread([this, window, scan, root] {
        m_scanRun->SearchFolder(root, *m_search, m_searchRunning);
        // With the facts the search read, so the scan need not read them again.
        std::vector<FoundFile> found = m_search->Results();
        QMetaObject::invokeMethod(
            window.data(),
            [window, scan, found] {
                if (window)
                    window->OnSearchDone(scan, found);
            },
            Qt::QueuedConnection);
    });
    UpdateControls();
}

void MainWindow::JoinSearch()
{
    m_searchRunning = false;
    if (m_searchThread.joinable())
        m_searchThread.join();
}

void MainWindow::OnSearchDone(quint64 scan, const std::vector<FoundFile>& found)
{
    // A search of a scan that was stopped, or of an earlier scan, ends unseen.
    if (scan != m_scanNumber || !m_scanning || m_closing || m_inEndOfScan)
        return;
    JoinSearch();
    WindowRunObserver::Counts counts;
    counts.found = int(found.size());
    ShowScanProgress(counts);
    m_scanRun->StartScan(found);
    UpdateControls();
}

void MainWindow::PauseScan()
{
    if (m_scanRun->IsRunning()) {
        if (m_scanRun->IsPaused()) {
            m_taskbar.SetIndeterminate(true);
            m_status->SetState(kStateScanning);
            m_status->SetText(m_savedScanText);
            m_scanRun->Resume();
        } else {
            m_taskbar.SetIndeterminate(false);
            m_taskbar.Reset();
            m_status->SetSecondText(QString());
            m_status->SetState(kStatePausing);
            m_status->SetText(QString());
            // "Paused" follows once the worker is held at its gate.
            m_scanRun->Pause();
        }
    }
    UpdateControls();
}

void MainWindow::StopScan()
{
    StopScanRun(tr("Are you sure you want to cancel and discard the scanning results?"), false);
}

void MainWindow::StopScanRun(const QString& question, bool alwaysAsk)
{
    if (!m_scanning || m_askingStopScan || m_inEndOfScan)
        return;
    // The worker (or the search) is held while the question is open; a scan
    // the user had paused stays paused when the answer is No.
    m_scanRun->HoldForQuestion();
    m_askingStopScan = true;
    const bool yes
        = alwaysAsk ? Boxes().AskYesNo(this, question, false).yes : Confirm(kConfirmCancelScanning, question);
    m_askingStopScan = false;
    if (!yes) {
        m_scanRun->ReleaseFromQuestion();
        if (m_scanEndPending) {
            m_scanEndPending = false;
            EndOfScan(false);
        }
        UpdateControls();
        return;
    }
    // A search still going returns with what it found; its end is then
    // ignored, as the scan has ended.
    m_searchRunning = false;
    m_scanRun->StopScan();
    m_scanRun->ReleaseFromQuestion();
    JoinSearch();
    m_scanEndPending = false;
    EndOfScan(true);
}

void MainWindow::ChooseNameEncoding(const QString& archivePath, const QString& encoding)
{
    if (IsRunBusy() || m_scanFinishing)
        return;
    const ScanRun::ArchiveReading reading = m_scanRun->RescanArchive(archivePath, encoding);
    if (reading.outcome != ScanRun::ArchiveReading::Photos) {
        const QString why = reading.outcome == ScanRun::ArchiveReading::NoPhotos
            ? tr("no photo is left in it")
            : reading.reason.isEmpty() ? tr("it could not be read")
                                       : reading.reason;
        Inform(tr("The names of '%1' were not changed: read that way, %2.").arg(archivePath, why));
        return;
    }
    m_nameEncodingChoices.insert(archivePath, encoding);
    m_list->RewriteRow(m_catalogue.Find(archivePath));
}

void MainWindow::Go()
{
    if (m_unpack) {
        if (IsUnpackPaused()) {
            m_savedUnpackText = m_unpack->CurrentArchive();
            m_status->SetState(kStateExtracting);
            m_status->SetText(m_savedUnpackText);
            m_unpack->Resume();
        }
        UpdateControls();
        return;
    }
    if (IsRunBusy() || m_scanFinishing)
        return;

    const ArchiveListView::CheckedSummary totals = m_list->CheckedTotals();
    if (totals.rows == 0)
        return;
    UnpackSessionSetup setup;
    setup.catalogue = &m_catalogue;
    setup.selection = CheckedSelection();
    setup.options = UnpackOptionsFrom(m_settings);
    setup.options.nameEncodings.chosen = m_nameEncodingChoices;
    setup.sourceFolder = m_sourceFolder;
    setup.observer = m_observer.get();
    setup.questions = m_observer.get();
    setup.openArchive = m_setup.openArchive;
    auto session = std::make_unique<UnpackSession>(std::move(setup));
    if (const auto shortfall = session->FindShortfall()) {
        Inform(FreeSpaceMessage(shortfall->mountPoint, shortfall->required, shortfall->available));
        m_status->SetState(kStateReady);
        return;
    }

    m_list->SetUnpackRunning(true);
    m_list->repaint();

    m_unpackTimer.Start();
    m_unpackEndPending = false;
    m_extractedWhole.clear();
    m_unpack = std::move(session);
    UnpackSession* started = m_unpack.get();
    connect(started, &UnpackSession::finished, this, [this, started](bool completed) {
        if (completed && m_unpack.get() == started)
            OnUnpackFinished();
    });
    UpdateControls();

    m_taskbar.SetIndeterminate(false);
    m_taskbar.Reset();

    m_selection = m_unpack->Selection();
    m_selectedRows.clear();
    for (const CXSelItem& item : m_selection)
        m_selectedRows << item.row;

    m_status->SetText(QString());
    PumpPendingMessages();
    m_taskbar.SetTotal(m_selection.size());
    m_observer->ResetCounts();
    m_selectionSums.assign(1, {});
    for (const CXSelItem& item : m_selection) {
        PhotoSums sums = m_selectionSums.back();
        if (const CXArchiveFile* record = m_catalogue.At(item.index)) {
            sums.photos += record->GetPhotos();
            sums.bytes += record->GetPhotoBytes();
        }
        m_selectionSums.push_back(sums);
        m_list->ShowRunStatus(item, tr("Waiting"));
    }
    m_archivesShownDone = 0;
    ShowRunProgress({});
    m_progressBar->show();
    m_unpack->Start();
}

CXSelection MainWindow::CheckedSelection() const
{
    CXSelection selection;
    for (int row = 0; row < m_list->RowCount(); ++row) {
        const int index = m_list->GetRowValue(row);
        if (m_list->IsRowChecked(row) && m_catalogue.At(index))
            selection.push_back({ index, row });
    }
    return selection;
}

void MainWindow::Pause()
{
    if (m_unpack && m_unpack->GetState() == UnpackSession::State::Running) {
        // The run shows "Pausing" and then "Paused" once its worker is held.
        m_unpack->Pause();
    }
    UpdateControls();
}

void MainWindow::Stop()
{
    StopUnpack(tr("Are you sure you want to cancel the unpacking operation?"), false);
}

void MainWindow::StopUnpack(const QString& question, bool alwaysAsk)
{
    if (!m_unpack || m_askingStopUnpack || m_inEndOfUnpack)
        return;
    m_unpack->HoldForQuestion();
    if (!m_unpack->IsAborted()) {
        m_askingStopUnpack = true;
        const bool yes = alwaysAsk ? Boxes().AskYesNo(this, question, false).yes
                                   : Confirm(kConfirmCancelProcessing, question);
        m_askingStopUnpack = false;
        // A run that gave up by itself meanwhile ends without asking again.
        if (!yes && !m_unpack->IsAborted()) {
            m_unpack->ReleaseFromQuestion();
            if (m_unpackEndPending) {
                m_unpackEndPending = false;
                EndOfUnpack(false);
            }
            UpdateControls();
            return;
        }
    }
    m_unpack->Stop();
    m_unpackEndPending = false;
    EndOfUnpack(true);
}

void MainWindow::OnStatusState(int state)
{
    // The scan's "Paused" belongs to a pause the user still holds.
    if (m_scanning && state == kStatePaused && (!IsScanPaused() || m_askingStopScan))
        return;
    // A report that arrives once the run has ended, or while its end is
    // handled, is stale.
    if (!IsRunBusy() || m_inEndOfScan || m_inEndOfUnpack)
        return;
    // Texts the worker posted before this state are already queued ahead of it.
    m_status->SetState(state);
}

void MainWindow::OnScanFolder(const QString& folder)
{
    if (folder != m_savedScanText)
        m_savedScanText = folder;
}

void MainWindow::OnArchivesRead(quint64 scan, const std::vector<CXArchiveFile>& records)
{
    if (scan == m_scanNumber && m_scanning && !m_inEndOfScan && !m_closing)
        m_list->PrepareRows(records);
}

void MainWindow::OnScanFinished()
{
    if (!m_scanning || m_inEndOfScan)
        return;
    if (m_askingStopScan) {
        m_scanEndPending = true;
        return;
    }
    EndOfScan(false);
}

void MainWindow::EndOfScan(bool cancelled)
{
    if (m_inEndOfScan)
        return;
    m_inEndOfScan = true;
    JoinSearch();
    m_scanRun->WaitUntilDone();
    const bool wasAway = isHidden() || isMinimized();

    EndRunProgress();
    BringToFront();
    m_scanFinishing = true;
    UpdateControls();
    m_taskbar.SetIndeterminate(false);
    m_taskbar.Reset();
    m_status->ClearTexts();
    m_status->SetSecondText(QString());

    int found = 0;
    if (cancelled) {
        m_list->ForgetPreparedRows();
        m_catalogue.Clear();
        m_catalogue.Reset();
        m_status->SetState(kStateReady);
        m_status->ClearTexts();
    } else {
        m_scanTimer.Stop();
        m_scanEnd = QDateTime::currentDateTime();
        found = m_list->RebuildList(true);
        m_status->SetState(kStateReady);
        m_status->SetText(tr("Photo Archives Found: %1").arg(FormatCount(found)));
        if (m_settings.ShowScanResults()) {
            // The scan still counts as running while the results are shown.
            ScanReportData report = m_scanRun->Report(m_sourceFolder, m_scanStart, m_scanEnd);
            report.elapsed = m_scanTimer.ElapsedText();
            ScanResultsDialog results(report, this);
            RunModal(results);
        }
        PumpPendingMessages();
    }

    m_scanning = false;
    m_scanFinishing = false;
    m_scanEndPending = false;
    m_inEndOfScan = false;
    UpdateControls();
    if (wasAway && !cancelled)
        NotifyRunEnded(tr("Photo Archives Found: %1").arg(FormatCount(found)));
    emit scanEnded();
}

void MainWindow::OnUnpackFinished()
{
    if (!m_unpack || m_inEndOfUnpack)
        return;
    if (m_askingStopUnpack) {
        m_unpackEndPending = true;
        return;
    }
    EndOfUnpack(false);
}

void MainWindow::OnStopRequested(bool)
{
    // The run gave up by itself (too little space, or Cancel in a deletion
    // question): it ends as aborted and Stop asks nothing.
    if (m_unpack && !m_askingStopUnpack)
        Stop();
}

void MainWindow::EndOfUnpack(bool cancelled)
{
    if (m_inEndOfUnpack)
        return;
    m_inEndOfUnpack = true;
    m_unpack->WaitForEnd();
    m_extractedWhole = m_unpack->ExtractedWhole();
    const int processed = m_unpack->ProcessedCount();
    const bool wasAway = isHidden() || isMinimized();

    EndRunProgress();
    UpdateControls();
    BringToFront();
    m_unpackTimer.Stop();
    m_list->SetUnpackRunning(false);
    m_list->repaint();

    m_status->SetState(kStateReady);
    m_status->SetSecondText(QString());
    const QString done = tr("Processed %1 Archives in %2")
                             .arg(FormatCount(qint64(m_selection.size())), m_unpackTimer.ElapsedText());
    m_status->SetText(cancelled ? QString() : done);

    ShowUnpackResults(processed);
    if (!cancelled) {
        DeleteAfterAllArchives();
        ShowUnpackResults(processed);
    }

    // Stopped or not, the user learns what became of every archive, and can
    // take back what the run did.
    bool undo = false;
    const RunJournal& journal = m_unpack->Journal();
    const QString journalName
        = !journal.Path().isEmpty() && !journal.Failed() ? QFileInfo(journal.Path()).fileName() : QString();
    if (m_settings.ShowUnpackResults()) {
        UnpackResultsDialog results(m_unpack->Report(m_unpackTimer.ElapsedText()), this);
        if (!journalName.isEmpty())
            results.OfferUndo();
        const QString photoFolder = RunPhotoFolder(processed);
        if (!photoFolder.isEmpty())
            results.OfferOpenFolder(
                photoFolder, m_setup.launcher ? *m_setup.launcher : CurrentDesktopLauncher());
        undo = RunModal(results) == UnpackResultsDialog::kUndoRequested;
    }

    m_status->SetState(kStateReady);
    m_status->SetSecondText(QString());
    PumpPendingMessages();

    m_unpack.reset();
    m_unpackEndPending = false;
    m_savedUnpackText.clear();
    m_inEndOfUnpack = false;
    UpdateControls();
    m_taskbar.Reset();
    if (wasAway)
        NotifyRunEnded(cancelled ? tr("The unpacking operation was cancelled.") : done);
    if (undo)
        UndoRecordedRun(this, Boxes(), journalName);
    emit unpackEnded();
}

void MainWindow::DeleteAfterAllArchives()
{
    const DeletionAfterAll plan = m_unpack->PlanDeletionAfterAll();
    if (plan.paths.isEmpty())
        return;
    if (!Confirm(kConfirmDeleteArchive, plan.question))
        return;
    // Only archives that are really gone lose their row; the others keep it,
    // and the user hears why they stayed.
    DirectRowObserver rows([this](int index) { OnRemoveRow(index); }, *m_status);
    m_unpack->DeleteAfterAll(plan, &rows);
    QStringList kept;
    for (const int index : plan.indexes) {
        const CXArchiveFile* record = m_catalogue.At(index);
        if (record && !record->GetArchiveMessage().isEmpty())
            kept << record->GetPath() + QStringLiteral("\n\n") + record->GetArchiveMessage();
    }
    if (!kept.isEmpty())
        Inform(kept.join(QStringLiteral("\n\n")));
}

ArchiveOutcome MainWindow::RunOutcome(const CXArchiveFile& record, bool extractedWhole) const
{
    ArchiveOutcome outcome = OutcomeOf(record, extractedWhole, RemovesToTrash(m_unpack->Options()));
    const QString folder = ArchiveListView::Destination(record, m_unpack->Options().extraction);
    if (QFileInfo(folder).isDir())
        outcome.folder = QDir::cleanPath(folder);
    return outcome;
}

QString MainWindow::RunPhotoFolder(int processed) const
{
    QStringList folders;
    for (int i = 0; i < processed && i < int(m_selection.size()); ++i) {
        if (const CXArchiveFile* record = m_catalogue.At(m_selection[size_t(i)].index)) {
            const QString folder = RunOutcome(*record, false).folder;
            if (!folder.isEmpty())
                folders << folder;
        }
    }
    return CommonFolder(folders);
}

void MainWindow::ShowUnpackResults(int processed)
{
    for (int i = 0; i < int(m_selection.size()); ++i) {
        const int index = m_selection[size_t(i)].index;
        const CXArchiveFile* record = m_catalogue.At(index);
        if (i >= processed)
            m_list->ShowRunStatus(m_selection[size_t(i)], QString()); // the run did not come to it
        else if (record)
            m_list->ShowUnpackResult(index, RunOutcome(*record, m_extractedWhole.count(index) != 0));
    }
}

void MainWindow::OnRemoveRow(int index)
{
    // The row stays, with its result, so the user sees where the archive went.
    const CXArchiveFile* record = m_catalogue.At(index);
    if (record && m_unpack)
        m_list->ShowUnpackResult(index, RunOutcome(*record, true));
}

void MainWindow::OnUncheckRow(int index)
{
    const int row = m_list->FindRow(index);
    if (row >= 0)
        m_list->SetRowChecked(row, false);
}

void MainWindow::OnEnsureRowVisible(int index)
{
    const int row = m_list->FindRow(index);
    if (row >= 0)
        m_list->scrollToItem(m_list->topLevelItem(row));
}

void MainWindow::OnRunProgress()
{
    // A scan of small archives reports thousands a second, and showing each
    // report redraws the bar and retitles the window: it is shown at most
    // every 40 ms. Until then the report stays queued, so the scan posts no
    // more.
    constexpr qint64 kScanProgressInterval = 40;
    if (!m_unpack && m_scanProgressShown.isValid() && m_scanProgressShown.elapsed() < kScanProgressInterval) {
        if (!m_scanProgressWaiting) {
            m_scanProgressWaiting = true;
            QTimer::singleShot(kScanProgressInterval - m_scanProgressShown.elapsed(), this, [this] {
                m_scanProgressWaiting = false;
                OnRunProgress();
            });
        }
        return;
    }
    if (!m_unpack)
        m_scanProgressShown.start();
    const WindowRunObserver::Counts counts = m_observer->TakeCounts();
    // A report that arrives once the run's end is handled is stale.
    if (m_inEndOfScan || m_inEndOfUnpack)
        return;
    if (m_unpack)
        ShowRunProgress(counts);
    else if (m_scanning && m_scanRun->IsRunning())
        ShowScanProgress(counts);
}

RunProgress MainWindow::CurrentRunProgress(const WindowRunObserver::Counts& counts)
{
    RunProgress progress;
    if (m_selectionSums.empty())
        return progress;
    // The archives done count with what the scan found in them; the one
    // being unpacked with the photos handled so far, never more than found.
    progress.archivesTotal = int(m_selectionSums.size()) - 1;
    progress.archivesDone = qBound(0, counts.archivesDone, progress.archivesTotal);
    const PhotoSums& done = m_selectionSums[size_t(progress.archivesDone)];
    progress.photosTotal = m_selectionSums.back().photos;
    progress.bytesTotal = m_selectionSums.back().bytes;
    progress.photosDone = done.photos;
    progress.bytesDone = done.bytes;
    if (progress.archivesDone < progress.archivesTotal) {
        const PhotoSums& next = m_selectionSums[size_t(progress.archivesDone) + 1];
        progress.photosDone += qMin(counts.photosInArchive, next.photos - done.photos);
        progress.bytesDone += qMin(counts.bytesInArchive, next.bytes - done.bytes);
    }
    progress.elapsedSeconds = m_unpackTimer.Elapsed();
    return progress;
}

void MainWindow::ShowRunProgress(const WindowRunObserver::Counts& counts)
{
    const RunProgress progress = CurrentRunProgress(counts);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(progress.Percent());
    m_progressBar->setFormat(QStringLiteral("%p% - ") + progress.Text());
    ShowProgressPercent(progress.Percent());

    // The archive being unpacked shows its photos done in its Result cell;
    // those before it are done (several may have finished since the last
    // report), their results follow at the end of the run.
    for (; m_archivesShownDone < progress.archivesDone; ++m_archivesShownDone)
        m_list->ShowRunStatus(m_selection[size_t(m_archivesShownDone)], tr("Done"));
    const int current = progress.archivesDone < progress.archivesTotal ? progress.archivesDone : -1;
    if (current < 0)
        return;
    const CXSelItem& archive = m_selection[size_t(current)];
    if (const CXArchiveFile* record = m_catalogue.At(archive.index)) {
        const qint64 photos = record->GetPhotos();
        m_list->ShowRunStatus(
            archive, RunProgress::RowText(qMin(counts.photosInArchive, photos), photos), true);
    }
}

void MainWindow::ShowScanProgress(const WindowRunObserver::Counts& counts)
{
    if (counts.found == 0) {
        // Still searching: how many archives there are is not known yet.
        m_progressBar->setRange(0, 0);
        m_progressBar->setFormat(tr("Searching for archives…"));
        ShowProgressPercent(-1);
        return;
    }
    m_progressBar->setRange(0, counts.found);
    m_progressBar->setValue(qMin(counts.examined, counts.found));
    m_progressBar->setFormat(QStringLiteral("%p% - ") + RunProgress::ScanText(counts.examined, counts.found));
    ShowProgressPercent(int(qint64(qMin(counts.examined, counts.found)) * 100 / counts.found));
}

void MainWindow::ShowProgressPercent(int percent)
{
    m_progressPercent = percent;
    // A minimised window says in its title how far the run is.
    setWindowTitle(isMinimized() && percent >= 0 ? tr("%1% - %2").arg(percent).arg(kAppDisplayName)
                                                 : QString(kAppDisplayName));
}

void MainWindow::EndRunProgress()
{
    m_progressBar->hide();
    m_archivesShownDone = 0;
    ShowProgressPercent(-1);
}

void MainWindow::NotifyRunEnded(const QString& text)
{
    SendDesktopNotification(QStringLiteral("Pictrove"), text);
}
