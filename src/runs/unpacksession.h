// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/runjournal.h"
#include "runs/archivedisposal.h"
#include "runs/photospace.h"
#include "runs/unpackrun.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

struct UnpackReportData;

// What a front end hands to an unpack session.
struct UnpackSessionSetup
{
    CXArchiveList* catalogue = nullptr;
    // The archives to unpack, in the order they are processed.
    CXSelection selection;
    UnpackOptions options; // the settings as they were at Go
    // The chosen folder: an archive that is a symbolic link is read only when
    // the file it points to lies inside it.
    QString sourceFolder;
    UnpackObserver* observer = nullptr; // may be null
    UnpackQuestions* questions = nullptr; // null: nothing is deleted after an extraction
    // Nothing is written and nothing deleted: planned hears where each photo
    // would go and what it would meet there.
    bool dryRun = false;
    std::function<void(const PlannedPhoto& photo)> planned;
    ArchiveOpener openArchive; // empty: OpenArchive
};

// One unpack run as both front ends drive it: the free-space check before
// Go, the run itself, the deletion once all archives are done and the report.
// The front ends only present it. Pause, Resume, Stop and the question hold
// are called from the thread that made the session.
class UnpackSession : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Ready, // not started yet
        Running,
        Paused, // the user paused it: the worker is held at its next check point
        Stopping, // a stop was asked for; the photo being written is finished first
        Ended,
    };

    explicit UnpackSession(UnpackSessionSetup setup, QObject* parent = nullptr);
    // Stops a worker that is still going.
    ~UnpackSession() override;

    // Go's check of the space the selected archives' photos need on each file
    // system they go to, when the options ask for it: the first file system
    // without room. Nothing for a dry run.
    std::optional<SpaceShortfall> FindShortfall() const;

    // Hands the catalogue the run's photo extension list, forgets what an
    // earlier run recorded, starts the run's journal (not for a dry run) and
    // the worker. False when it was started.
    bool Start();
    void Pause();
    void Resume();
    // Holds the worker, without a status change, while the Stop command asks
    // its question; Release lets it go on (a paused run stays paused).
    void HoldForQuestion();
    void ReleaseFromQuestion();
    // Stops the worker and waits for it to end.
    void Stop();
    // Waits for the worker to end by itself.
    void WaitForEnd();

    State GetState() const;
    // The run gave up by itself for lack of disk space or through Cancel in a
    // deletion question (the observer heard StopRequested).
    bool IsAborted() const { return m_run.IsAborted(); }
    // The archive being worked on; empty once the run has ended.
    QString CurrentArchive() const { return m_run.CurrentArchive(); }
    // Archives whose extraction returned.
    int ProcessedCount() const { return m_run.ProcessedCount(); }
    // Catalogue indexes of the archives whose extraction succeeded whole.
    std::set<int> ExtractedWhole() const { return m_run.ExtractedWhole(); }
    const CXSelection& Selection() const { return m_setup.selection; }
    const UnpackOptions& Options() const { return m_setup.options; }
    const QDateTime& Started() const { return m_started; }
    // When the worker ended, once it has.
    QDateTime Finished() const;

    // What the end of a run that was not stopped offers to delete: nothing
    // when the options delete after each archive or not at all, for a dry run
    // or a run that gave up.
    DeletionAfterAll PlanDeletionAfterAll() const;
    // Deletes (or trashes) the planned archives as DeleteAfterAll does.
    int DeleteAfterAll(const DeletionAfterAll& plan, UnpackObserver* observer);

    // The journal of what the run wrote and removed, for its undo.
    const RunJournal& Journal() const { return m_journal; }

    // The unpack report of the run, its summary filled in.
    UnpackReportData Report(const QString& elapsed) const;

signals:
    // The worker has ended: completed when it went through the whole
    // selection, false when it was stopped or gave up. Emitted on the
    // worker's thread.
    void finished(bool completed);

private:
    UnpackRunSetup RunSetup();

    UnpackSessionSetup m_setup;
    RunJournal m_journal;
    UnpackRun m_run;
    QDateTime m_started;
    mutable std::mutex m_lock;
    QDateTime m_finished;
};
