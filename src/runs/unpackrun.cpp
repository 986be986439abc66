// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/unpackrun.h"

#include "catalogue/cxarchivelist.h"
#include "imaging/codeccatalogue.h"
#include "platform/fileops.h"
#include "runs/archivedisposal.h"
#include "runs/photospace.h"
#include "settings/cxsettings.h"

// Hands the extraction's "Error: %s" box (the text comes whole) to the window
// as a notice the worker waits for.
class UnpackRun::Notices : public ExtractionNotices
{
public:
    explicit Notices(UnpackRun& run)
        : m_run(run)
    {
    }
    // Goes through ShowNotice, so the worker waits until the notice is answered or cancelled by
    // Stop.
    void ShowError(const QString& message) override { m_run.ShowNotice(message); }

private:
    UnpackRun& m_run;
};

// An empty extract in the setup falls back to ExtractArchive.
UnpackRun::UnpackRun(UnpackRunSetup setup)
    : m_setup(std::move(setup))
    , m_extract(m_setup.extract ? m_setup.extract : ExtractFunction(ExtractArchive))
{
    // When the gate has held the worker it calls OnHeld, which turns the status from "Pausing" to
    // "Paused".
    m_gate.SetHeldCallback([this] { OnHeld(); });
}

UnpackRun::~UnpackRun()
{
    Stop();
}

bool UnpackRun::Start()
{
    std::lock_guard lock(m_lock);
    // m_started is never cleared, so one UnpackRun runs its worker at most once.
    if (m_started)
        return false;
    m_started = true;
    m_working = true;
    // The ended callback runs before m_working drops, so IsWorking is still true inside it;
    // WaitForEnd waits for m_working to be false.
    m_thread = std::thread([this] {
        const bool completed = UnpackArchives();
        if (m_setup.ended)
            m_setup.ended(completed);
        {
            std::lock_guard lock(m_lock);
            m_working = false;
        }
        m_ended.notify_all();
    });
    return true;
}

bool UnpackRun::IsWorking() const
{
    std::lock_guard lock(m_lock);
    return m_working;
}

bool UnpackRun::IsStopping() const
{
    std::lock_guard lock(m_lock);
    return m_stopping;
}

void UnpackRun::UpdateGate()
{
    // Every caller holds m_lock; the gate stays closed while either a user pause or a question
    // hold is in force.
    if (m_userPaused || m_questionHold)
        m_gate.Close();
    else
        m_gate.Open();
}

void UnpackRun::Pause()
{
    std::lock_guard lock(m_lock);
    // Ignored once Stop was called, after the worker ended, or when already paused.
    if (m_stopping || !m_working || m_userPaused)
        return;
    m_userPaused = true;
    UpdateGate();
    ShowState(kStatePausing, QString());
}

// The status changes of pausing and resuming are made under the lock, so a
// late "Paused" can never follow the "Extracting Photos:" of a resume.
void UnpackRun::OnHeld()
{
    std::lock_guard lock(m_lock);
    if (m_userPaused)
        ShowState(kStatePaused, QString());
}

void UnpackRun::Resume()
{
    std::lock_guard lock(m_lock);
    if (!m_userPaused)
        return;
    m_userPaused = false;
    UpdateGate();
    // Shows the archive the worker was on; empty before the first archive and after the last.
    ShowState(kStateExtracting, m_currentArchive);
}

void UnpackRun::ShowState(int state, const QString& text)
{
    if (m_setup.observer) {
        m_setup.observer->StatusState(state);
        m_setup.observer->StatusText(kStatusMainText, text);
    }
}

bool UnpackRun::IsPaused() const
{
    std::lock_guard lock(m_lock);
    return m_userPaused;
}

void UnpackRun::HoldForQuestion()
{
    std::lock_guard lock(m_lock);
    m_questionHold = true;
    UpdateGate();
}

void UnpackRun::ReleaseFromQuestion()
{
    std::lock_guard lock(m_lock);
    m_questionHold = false;
    UpdateGate();
}

void UnpackRun::Stop()
{
    {
        std::lock_guard lock(m_lock);
        // A second Stop, or a Stop before Start, returns at once without waiting.
        if (m_stopping || !m_started)
            return;
        m_stopping = true;
        // Both hold flags are cleared so a later UpdateGate cannot close the gate on a stopping
        // worker.
        m_userPaused = false;
        m_questionHold = false;
    }
    // The flag drops first, so a worker woken from a cancelled question sees it.
    m_running = 0;
    m_queries.CancelAll();
    m_gate.Open();
    // Called from the worker itself, for example through the ended callback, it must not wait for
    // its own end.
    if (std::this_thread::get_id() != m_thread.get_id())
        WaitForEnd();
}

void UnpackRun::WaitForEnd()
{
    if (std::this_thread::get_id() == m_thread.get_id())
        return;
    std::unique_lock lock(m_lock);
    // Waits under the lock for the worker's flag, then joins without the lock, since the worker
    // takes m_lock itself before it finishes.
    m_ended.wait(lock, [this] { return !m_working; });
    lock.unlock();
    if (m_thread.joinable())
        m_thread.join();
}

std::set<int> UnpackRun::ExtractedWhole() const
{
    std::lock_guard lock(m_lock);
    return m_extractedWhole;
}

QString UnpackRun::CurrentArchive() const
{
    std::lock_guard lock(m_lock);
    return m_currentArchive;
}

void UnpackRun::SetCurrentArchive(const QString& path)
{
    std::lock_guard lock(m_lock);
    m_currentArchive = path;
}

void UnpackRun::ShowNotice(const QString& text)
{
    if (!m_setup.questions)
        return;
    // Without a questions object no notice is shown; the answer, or its cancellation, is ignored.
    m_queries.Ask([&](const EngineQueryPtr& query) { m_setup.questions->ShowNotice(text, query); });
}

bool UnpackRun::HasSpaceFor(const CXArchiveFile& record)
{
    // A dry run writes nothing, so it never gives up for space.
    if (m_setup.dryRun)
        return true;
    const std::optional<SpaceShortfall> shortfall
        = FindSpaceShortfall({ PhotoSpaceNeedOf(m_setup.options.extraction, record) });
    if (!shortfall)
        return true;
    ShowNotice(FreeSpaceMessage(shortfall->mountPoint, shortfall->required, shortfall->available));
    return false;
}

void UnpackRun::Abort(UnpackStopReason reason)
{
    // Set before the observer hears StopRequested, so IsAborted is already true when it reacts.
    m_aborted = true;
    if (m_setup.observer)
        m_setup.observer->StopRequested(reason);
}

bool UnpackRun::AskDeleteArchive(
    const QString& name, int& yesToAll, int& noToAll, bool& cancel, bool moreToCome)
{
    if (!m_setup.options.confirmDeleteArchive)
        return true;
    // Without a questions object, a run that asks for confirmation keeps every archive.
    if (!m_setup.questions)
        return false;
    const QString text = DeleteArchiveQuestion(name, moreToCome, RemovesToTrash(m_setup.options));
    const std::optional<int> answer = m_queries.Ask(
        [&](const EngineQueryPtr& query) { m_setup.questions->AskDeleteArchive(text, moreToCome, query); });
    // A question cancelled by Stop keeps the archive.
    if (!answer)
        return false;
    // Each answer sets exactly one of the three flags at most; Yes and Yes to all remove, so
    // kDeleteYesToAll both removes this archive and sets yesToAll for the ones after it.
    yesToAll = *answer == kDeleteYesToAll;
    noToAll = *answer == kDeleteNoToAll;
    cancel = *answer == kDeleteCancel;
    return *answer == kDeleteYes || *answer == kDeleteYesToAll;
}

bool UnpackRun::UnpackArchives()
{
    UnpackObserver* observer = m_setup.observer;
    Notices notices(*this);
    ExtractionContext context;
    context.options = m_setup.options.extraction;
    // The catalogue received the run's extension list from the session's Start before the worker
    // was started.
    context.photoExtensions = m_setup.catalogue->GetPhotoExtensions();
    context.observer = observer;
    context.notices = &notices;
    context.gate = &m_gate;
    context.writtenFiles = &m_writtenFiles;
    context.journal = m_setup.journal;
    context.sourceFolder = m_setup.sourceFolder;
    context.dryRun = m_setup.dryRun;
    context.planned = m_setup.planned;
    context.plannedFiles = &m_plannedFiles;
    context.openArchive = m_setup.openArchive;
    if (observer)
        context.photoDone = [observer](quint64 bytes) { observer->PhotoDone(bytes); };

    // A dry run never deletes after each archive, whatever the settings say.
    const bool deleteAfterEach = DeletesAfterEach(m_setup.options) && !m_setup.dryRun;
    const int count = int(m_setup.selection.size());
    int yesToAll = 0;
    int noToAll = 0;

    for (int i = 0; i < count; ++i) {
        // Before each archive the worker may be held here while paused; the loop ends when Pass
        // returns false.
        if (!m_gate.Pass(m_running))
            break;
        const int index = m_setup.selection[size_t(i)].index;
        CXArchiveFile* record = m_setup.catalogue->At(index);
        // An index with no record is skipped without counting it as processed.
        if (!record)
            continue;
        if (!HasSpaceFor(*record)) {
            Abort(UnpackStopReason::NotEnoughSpace);
            return false;
        }
        SetCurrentArchive(record->GetPath());
        if (observer) {
            observer->StatusState(kStateExtracting);
            observer->StatusText(kStatusMainText, record->GetPath());
            observer->EnsureRowVisible(index);
        }

        context.nameEncoding = m_setup.options.nameEncodings.For(record->GetPath());
        const bool result = m_extract(context, *record, m_running);
        // Counts every extraction that returned, whether it succeeded or not.
        ++m_processed;
        if (result) {
            std::lock_guard lock(m_lock);
            m_extractedWhole.insert(index);
        }
        // A stop during extraction skips the deletion question, the taskbar step and the
        // unchecking of the row.
        if (!m_running)
            break;

        bool removed = false;
        if (result && deleteAfterEach) {
            // Asks only until an "all" answer is given; after Yes to all remove stays true, after
            // No to all it stays false.
            const bool ask = !yesToAll && !noToAll;
            bool remove = yesToAll != 0;
            bool cancel = false;
            // For example, with count 3 the question for i = 2 says nothing more is to come, and a
            // single archive never says so.
            const bool moreToCome = count > 1 && i != count - 1;
            if (ask)
                remove = AskDeleteArchive(record->GetFileName(), yesToAll, noToAll, cancel, moreToCome);
            if (cancel) {
                Abort(UnpackStopReason::Cancelled);
                return false;
            }
            // When this archive is kept under No to all, its space is checked again and the run
            // gives up if it falls short.
            if (!remove && noToAll && !HasSpaceFor(*record)) {
                Abort(UnpackStopReason::NotEnoughSpace);
                return false;
            }
            // m_running is read again because a Stop may have cancelled the question, which keeps
            // the archive.
            if (remove && m_running) {
                const ArchiveRemoval removal
                    = RemoveArchive(*record, RemovesToTrash(m_setup.options), m_setup.journal);
                removed = removal.removed;
                if (removed) {
                    record->SetRemoved(1);
                    if (observer)
                        observer->RemoveRow(index);
                } else {
                    // A failed removal is recorded on the record and shown with the archive's
                    // path.
                    record->SetArchiveMessage(removal.message);
                    ShowNotice(record->GetPath() + QStringLiteral("\n\n") + removal.message);
                }
            }
        }
        if (observer)
            observer->TaskbarStep();
        if (!m_running)
            break;
        // A removed archive's row is already gone, so only kept archives are unchecked.
        if (!removed && observer)
            observer->UncheckRow(index);
    }

    SetCurrentArchive(QString());
    // True whenever the running flag is still set, even if some extractions failed; a stop gives
    // false.
    return m_running != 0;
}
