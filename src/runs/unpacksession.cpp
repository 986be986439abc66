// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/unpacksession.h"

#include "catalogue/cxarchivelist.h"
#include "reports/unpackreport.h"

#include <QJsonObject>

namespace {

// The settings that decide what a run writes and removes, for its journal.
QJsonObject JournalSettings(const UnpackOptions& options)
{
    const ExtractionOptions& extraction = options.extraction;
    // The journal receives the options as plain values: the enum choices are stored as their
    // integer values.
    return { { "ExtractTo", int(extraction.extractTo) }, { "OverwritePhotos", extraction.overwritePhotos },
        { "ValidationLevel", int(extraction.validation) },
        { "AutoRenameContainer", extraction.autoRenameContainer },
        { "AfterExtraction", int(options.afterExtraction) }, { "WhenToDelete", int(options.whenToDelete) },
        { "Extensions", options.photoExtensions } };
}

} // namespace

// m_run is built from RunSetup here, which reads m_setup and takes m_journal's address; both are
// declared before m_run, so they exist by then.
UnpackSession::UnpackSession(UnpackSessionSetup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_run(RunSetup())
{
}

UnpackSession::~UnpackSession()
{
    // The worker is stopped before any member is destroyed: its ended callback uses m_lock,
    // m_finished and m_journal, and m_lock and m_finished, declared after m_run, are destroyed
    // before m_run's own destructor would stop it.
    m_run.Stop();
}

UnpackRunSetup UnpackSession::RunSetup()
{
    UnpackRunSetup run;
    run.catalogue = m_setup.catalogue;
    run.selection = m_setup.selection;
    run.options = m_setup.options;
    run.sourceFolder = m_setup.sourceFolder;
    run.observer = m_setup.observer;
    run.questions = m_setup.questions;
    // The run always gets the session's journal; it is opened only for a run that is not a dry
    // run.
    run.journal = &m_journal;
    run.dryRun = m_setup.dryRun;
    run.planned = m_setup.planned;
    run.openArchive = m_setup.openArchive;
    // Runs on the worker's thread; m_finished is written under m_lock because Finished reads it
    // from other threads. The journal records "completed", "aborted" when the run gave up by
    // itself, or else "stopped".
    run.ended = [this](bool completed) {
        {
            std::lock_guard lock(m_lock);
            m_finished = QDateTime::currentDateTime();
        }
        m_journal.Ended(completed   ? QStringLiteral("completed")
                : m_run.IsAborted() ? QStringLiteral("aborted")
                                    : QStringLiteral("stopped"));
        emit finished(completed);
    };
    return run;
}

std::optional<SpaceShortfall> UnpackSession::FindShortfall() const
{
    // A dry run, or options that do not ask for the check, never report a shortfall.
    if (m_setup.dryRun || !ChecksSpaceBeforeUnpack(m_setup.options))
        return std::nullopt;
    return FindSpaceShortfall(m_setup.options.extraction, *m_setup.catalogue, m_setup.selection);
}

bool UnpackSession::Start()
{
    // Only a session that was never started can start; m_started stays valid afterwards, so the
    // state never returns to Ready.
    if (GetState() != State::Ready)
        return false;
    // Set before the worker starts, because UnpackArchives reads the extensions from the
    // catalogue.
    m_setup.catalogue->SetPhotoExtensions(m_setup.options.photoExtensions);
    m_setup.catalogue->ClearResults();
    m_started = QDateTime::currentDateTime();
    if (!m_setup.dryRun)
        m_journal.Open(m_setup.sourceFolder, JournalSettings(m_setup.options));
    return m_run.Start();
}

void UnpackSession::Pause()
{
    m_run.Pause();
}

void UnpackSession::Resume()
{
    m_run.Resume();
}

void UnpackSession::HoldForQuestion()
{
    m_run.HoldForQuestion();
}

void UnpackSession::ReleaseFromQuestion()
{
    m_run.ReleaseFromQuestion();
}

void UnpackSession::Stop()
{
    m_run.Stop();
}

void UnpackSession::WaitForEnd()
{
    m_run.WaitForEnd();
}

UnpackSession::State UnpackSession::GetState() const
{
    // While the worker runs, a stop outranks a pause: a paused run that is stopped shows Stopping.
    if (m_run.IsWorking())
        return m_run.IsStopping() ? State::Stopping : m_run.IsPaused() ? State::Paused : State::Running;
    // A valid start time with no worker running means the run has ended.
    return m_started.isValid() ? State::Ended : State::Ready;
}

QDateTime UnpackSession::Finished() const
{
    std::lock_guard lock(m_lock);
    return m_finished;
}

DeletionAfterAll UnpackSession::PlanDeletionAfterAll() const
{
    // An empty plan for a dry run, a run that gave up, or options that do not delete once all
    // archives are done.
    if (m_setup.dryRun || IsAborted() || !DeletesAfterAll(m_setup.options))
        return {};
    return ::PlanDeletionAfterAll(
        *m_setup.catalogue, m_setup.selection, ExtractedWhole(), RemovesToTrash(m_setup.options));
}

int UnpackSession::DeleteAfterAll(const DeletionAfterAll& plan, UnpackObserver* observer)
{
    return ::DeleteAfterAll(*m_setup.catalogue, plan, RemovesToTrash(m_setup.options), observer, &m_journal);
}

UnpackReportData UnpackSession::Report(const QString& elapsed) const
{
    // The per-archive figures come from the catalogue's records for the selection; the run's
    // summary fields are filled in after.
    UnpackReportData report = CollectUnpackReport(*m_setup.catalogue, m_setup.selection);
    report.scanPath = m_setup.sourceFolder;
    report.started = m_started;
    report.finished = Finished();
    report.elapsed = elapsed;
    report.validation = ValidationLevelText(m_setup.options.extraction.validation);
    report.archivesProcessed = ProcessedCount();
    return report;
}
