// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxselitem.h"
#include "extract/photoextraction.h"
#include "runs/unpackobserver.h"
#include "runs/unpackoptions.h"
#include "util/enginequery.h"
#include "util/pausegate.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

class CXArchiveFile;
class CXArchiveList;
class CXSettings;
class RunJournal;

// One archive's extraction, as ExtractArchive does it; tests put a scripted
// one in its place.
using ExtractFunction
    = std::function<bool(const ExtractionContext&, CXArchiveFile&, const std::atomic<int>&)>;

// What Go hands to the unpack run. The catalogue is left alone by the UI
// thread while the run goes; the run writes the records.
struct UnpackRunSetup
{
    CXArchiveList* catalogue = nullptr;
    // The checked archives in list row order; processed in this order.
    CXSelection selection;
    UnpackOptions options; // the settings as they were at Go
    // The chosen folder: an archive that is a symbolic link is read only when
    // the file it points to lies inside it.
    QString sourceFolder;
    UnpackObserver* observer = nullptr; // may be null
    UnpackQuestions* questions = nullptr; // null: nothing is deleted after an extraction
    RunJournal* journal = nullptr; // hears what is written and removed; may be null
    ExtractFunction extract; // empty: ExtractArchive
    ArchiveOpener openArchive; // empty: OpenArchive
    // Nothing is written and nothing deleted: planned hears where each photo
    // would go and what it would meet there.
    bool dryRun = false;
    std::function<void(const PlannedPhoto& photo)> planned;
    // Called on the worker's thread as it ends: completed when it went through
    // the whole selection, false when it was stopped or gave up.
    std::function<void(bool completed)> ended;
};

// The unpack run: works through the selection on its worker thread, extracts
// each archive's photos and disposes of the archive when the settings say so.
// Start, Pause, Resume and Stop are called from the UI thread.
class UnpackRun
{
public:
    explicit UnpackRun(UnpackRunSetup setup);
    // Stops a worker that is still going.
    ~UnpackRun();
    UnpackRun(const UnpackRun&) = delete;
    UnpackRun& operator=(const UnpackRun&) = delete;

    // Starts the worker. False when a worker was already started.
    bool Start();

    // Pause: the status shows "Pausing" until the worker is held at its next
    // check point (before an archive or a photo), then "Paused".
    void Pause();
    // Go while paused: "Extracting Photos:" with the archive being worked on.
    void Resume();
    bool IsPaused() const;

    // Holds the worker, without a status change, while the Stop command asks
    // its question; Release lets it go on (a paused run stays paused).
    void HoldForQuestion();
    void ReleaseFromQuestion();

    // Clears the running flag, cancels every open question or notice, opens
    // the gate and waits for the worker to end. The photo being written is
    // finished first.
    void Stop();

    // Waits for the worker to end by itself.
    void WaitForEnd();

    // True from Start until the worker has ended.
    bool IsWorking() const;
    // True once Stop was called.
    bool IsStopping() const;
    // The run ended itself for lack of disk space or through Cancel in a
    // deletion question, and posted the Stop command.
    bool IsAborted() const { return m_aborted; }
    // Archives whose extraction returned.
    int ProcessedCount() const { return m_processed; }
    // Catalogue indexes of the archives whose extraction succeeded whole.
    std::set<int> ExtractedWhole() const;
    // The archive being worked on; empty once the run has ended.
    QString CurrentArchive() const;

private:
    // The run's body, on the worker. True when it went through the whole
    // selection.
    bool UnpackArchives();
    class Notices;

    bool AskDeleteArchive(const QString& name, int& yesToAll, int& noToAll, bool& cancel, bool moreToCome);
    // The free space of the file system the archive's photos go to.
    bool HasSpaceFor(const CXArchiveFile& record);
    void ShowNotice(const QString& text);
    void Abort(UnpackStopReason reason);
    void SetCurrentArchive(const QString& path);
    void UpdateGate();
    void OnHeld();
    void ShowState(int state, const QString& text);

    UnpackRunSetup m_setup;
    ExtractFunction m_extract;
    std::atomic<int> m_running { 1 };
    std::atomic<bool> m_aborted { false };
    std::atomic<int> m_processed { 0 };
    PauseGate m_gate;
    QueryBoard m_queries;

    mutable std::mutex m_lock;
    std::condition_variable m_ended;
    std::thread m_thread;
    bool m_started = false;
    bool m_working = false;
    bool m_stopping = false;
    bool m_userPaused = false;
    bool m_questionHold = false;
    std::set<int> m_extractedWhole;
    QString m_currentArchive;
    WrittenFiles m_writtenFiles; // worker thread only
    PlannedFiles m_plannedFiles; // a dry run's; worker thread only
};
